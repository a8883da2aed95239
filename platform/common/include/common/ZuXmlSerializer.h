// Writes XML: a document or subtree, or a stream of start tags, attributes, text and end tags.
//
// Namespaces are declared where they are first needed: an element keeps its prefix when it has one, an attribute in
// a namespace gets its own prefix or a made-up one. Text and attribute values are escaped so that they read back as
// they were: characters that XML cannot hold at all become U+FFFD, and characters that the chosen encoding cannot
// hold become character references. Before an element's attributes are written its finishAttributes runs, so an
// element can put derived state into attributes only when it is saved. An attribute holding a compound value (other
// than a colour) is written one attribute per item: the unnamed item under the attribute's name, the others as
// `name.item`; a compound inside an item is written `{key:value;...}`, `.` standing for the unnamed item.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"

#include <iosfwd>
#include <memory>
#include <vector>

namespace ZuCommonNS {

class ZuElement;
class ZuNode;
class ZuValue;

class ZuXmlSerializer : public ZuRCObject
{
    ZU_DECLARE_TYPE(ZuXmlSerializer, ZuRCObject, 0x4E8A6D17)
public:
    enum Feature : int
    {
        // Leave out the XML declaration.
        FEATURE_OMIT_DECLARATION = 0,
        // Write the generator text as a comment after the declaration.
        FEATURE_GENERATOR_COMMENT = 1,
        FEATURE_COUNT
    };

    ZuXmlSerializer();
    ~ZuXmlSerializer() override;

    void setFeature(int feature, bool on = true);
    bool getFeature(int feature) const;
    void setGenerator(const UnicodeString& generator) { m_generator = generator; }
    // A comment written after the declaration of every document this serializer starts.
    void setComment(const UnicodeString& comment) { m_comment = comment; }

    // Opens the output. An empty encoding is UTF-8; an empty indent writes no line breaks of its own, another indent
    // puts each element that holds no text on a line of its own, indented once per level. A file that cannot be
    // written throws a ZuError with code ZU_ERROR_CANNOT_OPEN.
    void open(const UnicodeString& path, const UnicodeString& encoding = {}, const UnicodeString& indent = {});
    // The stream must outlive the writing.
    void open(std::ostream& out, const UnicodeString& encoding = {}, const UnicodeString& indent = {});
    // Flushes and lets go of the output; a file is closed. Throws a ZuError with code ZU_ERROR_CANNOT_WRITE when
    // not all that was written reached the file or stream. Opening again, or destroying the serializer, lets go of
    // an output that was not closed without that report.
    void close();

    // The declaration (version "1.0" unless given; standalone only when given), the generator and the comment.
    void startDocument(const UnicodeString& version = {}, const UnicodeString& standalone = {});
    // Ends every element still open.
    void endDocument();

    void startElement(ZuName prefix, ZuName namespaceUri, ZuName localName);
    void startElement(ZuName namespaceUri, ZuName localName) { startElement(ZuName(), namespaceUri, localName); }
    // The start tag of an element of a tree, with all its attributes; its children are not written.
    void startElement(ZuElement* element);
    // An attribute of the start tag just written; ignored once content has followed it.
    void attribute(ZuName namespaceUri, ZuName localName, const UnicodeString& value);
    void attribute(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value);
    void attribute(ZuName namespaceUri, ZuName localName, const ZuValue& value);
    // Ends the innermost open element; the names are for the caller's reading only.
    void endElement(ZuName prefix, ZuName localName);
    void endElement();
    void text(const UnicodeString& text);
    void comment(const UnicodeString& text);
    void processingInstruction(const UnicodeString& target, const UnicodeString& data);

    // A node with its subtree (a document: its children), read to its end if it is still loading.
    void writeNode(ZuNode* node);
    // A whole document for `node`: the declaration, the node, the end.
    void writeDocument(ZuNode* node);

private:
    struct Scope;
    class Output;

    // close() for an output whose caller did not ask to hear how it went.
    void abandon();
    void closeStartTag(bool empty);
    void newLine();
    void writeEscaped(const UnicodeString& text, bool inAttribute);
    void writeName(ZuName prefix, ZuName localName);
    void startElementWith(ZuName prefix, ZuName namespaceUri, ZuName localName,
                          const std::vector<std::pair<ZuName, ZuName>>& declarations);
    // The namespace a prefix (empty: the default namespace) stands for in the open scopes; empty when unbound.
    ZuName lookup(ZuName prefix) const;
    // A prefix bound to `namespaceUri` in the open scopes; false when none is.
    bool findPrefix(ZuName namespaceUri, ZuName& prefix, bool forAttribute) const;
    bool isPrefixBound(ZuName prefix) const;
    void declare(ZuName prefix, ZuName namespaceUri);
    ZuName attributePrefix(ZuName namespaceUri, ZuName wanted);

    bool m_features[FEATURE_COUNT] = {};
    UnicodeString m_generator;
    UnicodeString m_comment;
    UnicodeString m_indent;
    std::unique_ptr<Output> m_output;
    std::vector<Scope> m_scopes;
    bool m_startTagOpen = false;
    int m_generatedPrefixes = 0;
};

} // namespace ZuCommonNS
