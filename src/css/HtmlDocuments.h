// The start of an html document inside a CSS run: its head is formatted before the html element is entered (its
// links and styles join the sheets first), and the html element and its body are cascaded before the body is laid
// out. The run's start and the start of each further html document under one top element share these steps.
#pragma once

namespace GyrEngine {

class FContext;
class XcssElement;

// The first child of `root` that is the XHTML `body`; null when there is none.
XcssElement* htmlBodyOf(XcssElement* root);
// The child of `root` that holds `body` (or is it).
XcssElement* childOfRootHolding(XcssElement* root, XcssElement* body);
// Steps the main loop from where it stands up to `body`, one object at a time. The first `title` met is not
// formatted there but passed over and answered, so that it can be formatted inside the entered html element.
XcssElement* formatHtmlHead(FContext& context, XcssElement* body);
// The html element's and its body's rules, the body refined, and the body's counters dropped from the context.
void cascadeHtmlRootAndBody(XcssElement* root, XcssElement* body);

} // namespace GyrEngine
