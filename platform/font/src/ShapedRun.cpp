#include "ShapedRun.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace GyrFont {

namespace {

// Places arrays one after another in a block, each at its type's alignment: first to measure the block, then, given
// the block, to make the arrays in it.
class BlockLayout
{
public:
    explicit BlockLayout(std::byte* block = nullptr) : m_block(block) {}

    template <class T> std::span<T> place(std::size_t count, const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        m_size = (m_size + alignof(T) - 1) / alignof(T) * alignof(T);
        T* first = m_block ? reinterpret_cast<T*>(m_block + m_size) : nullptr;
        if (first)
            std::uninitialized_fill_n(first, count, value);
        m_size += count * sizeof(T);
        return {first, count};
    }

    std::size_t size() const { return m_size; }

private:
    std::byte* m_block;
    std::size_t m_size = 0;
};

} // namespace

ShapedRun::ShapedRun(std::size_t units, std::size_t glyphs)
{
    allocate(units, glyphs);
}

ShapedRun::ShapedRun(const ShapedRun& other) : ZuRCObject(other), face(other.face), options(other.options)
{
    allocate(other.records.size(), other.glyphs.size());
    std::copy(other.records.begin(), other.records.end(), records.begin());
    std::copy(other.firstGlyph.begin(), other.firstGlyph.end(), firstGlyph.begin());
    std::copy(other.glyphs.begin(), other.glyphs.end(), glyphs.begin());
    std::copy(other.lineSums.begin(), other.lineSums.end(), lineSums.begin());
    std::copy(other.sidewaysSums.begin(), other.sidewaysSums.end(), sidewaysSums.begin());
}

void ShapedRun::allocate(std::size_t units, std::size_t glyphCount)
{
    // The widest elements first, so that no padding is needed between the arrays.
    const auto layOut = [&](BlockLayout& layout) {
        lineSums = layout.place<std::int64_t>(units + 1, 0);
        sidewaysSums = layout.place<std::int64_t>(units + 1, 0);
        glyphs = layout.place(glyphCount, ShapedGlyph());
        firstGlyph = layout.place<std::int32_t>(units, -1);
        records = layout.place(units, GlyphIDPosition());
    };
    BlockLayout measure;
    layOut(measure);
    m_block = std::make_unique_for_overwrite<std::byte[]>(measure.size());
    BlockLayout make(m_block.get());
    layOut(make);
}

} // namespace GyrFont
