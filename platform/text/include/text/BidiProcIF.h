#pragma once
// The face that one node of a document shows the bidi manager. The manager never walks the tree itself: it asks
// each adapter for the next node (depth first in logical order, every element visited before and after its
// content), for the embedding an element opens and closes, and for the characters a node contributes; it tells the
// adapter the level of its node, or that the level changes at some character of it, whereupon the adapter rewrites
// the tree so that every run of one level has an element of its own.
//
// Offsets given to and taken from an adapter count characters (code points) of the text it answered.

#include <common/ZuName.h>
#include <cstdint>

namespace ZuCommonNS {
class ZuNode;
}

namespace GyrText {

class BidiElement;

class BidiProcIF
{
public:
    BidiProcIF();
    BidiProcIF(const BidiProcIF&) = delete;
    BidiProcIF& operator=(const BidiProcIF&) = delete;
    virtual ~BidiProcIF();

    // A number no other adapter of the process has had, which a record that names adapters by their address keeps
    // beside it: an adapter made where a freed one stood has a number of its own.
    std::uint64_t serial() const { return m_serial; }

    virtual ZuCommonNS::ZuNode* asNode() = 0;
    virtual BidiElement* asBidiElement() = 0;

    // Elements are visited twice, before and after their content; leaves are in neither state.
    virtual bool isPreVisit() const = 0;
    virtual bool isPostVisit() const = 0;
    virtual void setVisitState(bool preVisit) = 0;

    // The unicode-bidi keyword the element opens (before its content) or closes (after it); the empty name when
    // there is nothing to open or close. An element reports each of the two at most once.
    virtual ZuCommonNS::ZuName getUnicodeBidi() = 0;
    // True when the element only closes an embedding whose opening characters are part of its own text.
    virtual bool isPopOnly() const { return false; }
    virtual ZuCommonNS::ZuName getDirectionInBidiProc() = 0;

    // The characters the node contributes: all of them with `whole`, else those not read yet.
    virtual icu::UnicodeString getBidiText(bool whole) = 0;
    virtual void setBidiLevel(int level) {}
    // The adapter visited next, or null where the run of inline content ends. `asUnit` asks that a node whose
    // content is resolved apart (generated content inside an embedding) be visited as one unit.
    virtual BidiProcIF* getNextBidiNode(bool asUnit) = 0;
    // The level becomes `level` at character `offset` of the node and stays so after it. `changed` tells whether
    // the tree was rewritten; the answer is the adapter at which the manager goes on (this one, one made for the
    // rest of the node, the next node, or null). `override` asks for a bidi-override rather than an embedding where
    // a new element is wrapped in place, which `wrapInPlace` asks for.
    virtual BidiProcIF* changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace) = 0;

    // How much of the node's text the manager has consumed.
    virtual void setReadPos(int pos) = 0;
    virtual int getReadPos() const = 0;
    virtual bool isAllRead() const = 0;
    // Whether the node's text differs from the text read last; maps old character positions to new ones.
    virtual bool checkTextIsChange(const icu::UnicodeString& text) = 0;
    virtual int getChangedTextPos(int oldPos) const = 0;
    virtual int getOldTextLength() const = 0;

    // Called on the adapter of a copy just split off `source`'s element; `sourceEmpty` tells whether the part left
    // in the source holds no content.
    virtual void cloneAdjustment(BidiProcIF* source, bool sourceEmpty, bool) {}
    // Rewinds what was read so that the content can be read again for the next line; answers the node to go on from.
    virtual BidiProcIF* resetByLineBreak() = 0;
    virtual void setEmptyInlineElement() {}
    virtual bool isEmptyInlineElement() const { return false; }

private:
    std::uint64_t m_serial;
};

} // namespace GyrText
