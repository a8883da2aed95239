// The page footnote areas of a CSS page that go on whatever break the page's body takes: those that hold only
// footnotes cited in tables of a column of the body, farther down that column than all the columns of the page
// left from it could hold. Laid out before the table is cut, such a footnote stood on the page and took its room
// from every column while the rows above its citation were cut; it then went on with its citation, and the room it
// had taken stayed empty.
#pragma once

#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "traits/QmLengthRange.h"

#include <utility>
#include <vector>

namespace GyrEngine {

class ColumnReferenceArea;
class MultiColumnReferenceArea;

class NotesCitedPastThePage
{
public:
    // None.
    NotesCitedPastThePage() = default;
    // The footnote areas cited so from `column`, the last column of the body's set `columns`.
    NotesCitedPastThePage(MultiColumnReferenceArea& columns, const ColumnReferenceArea& column);
    // The footnote areas cited so from the column that holds `table`, when that column belongs to a page's body.
    static NotesCitedPastThePage around(const Area& table);

    bool empty() const { return m_notes.empty(); }
    // The room of the set with these footnote areas taking none (NaN when there are none).
    float room() const { return m_room; }

    // While it lives, the footnote areas take no room from the page. Each is given its extent back unless the
    // layout done meanwhile gave it another.
    class SetAside
    {
    public:
        explicit SetAside(const NotesCitedPastThePage& notes);
        ~SetAside();
        SetAside(const SetAside&) = delete;
        SetAside& operator=(const SetAside&) = delete;

    private:
        FlowReferenceArea* m_page;
        std::vector<std::pair<ZuPtr<FloatReferenceArea>, QmLengthRange>> m_kept;
    };

private:
    FlowReferenceArea* m_page = nullptr;
    std::vector<FloatReferenceArea*> m_notes;
    float m_room = NAN;
};

} // namespace GyrEngine
