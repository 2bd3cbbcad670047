#pragma once
// The XML element type of the element readers and writers, without pulling
// the parser's headers into everything that includes the document.
struct _xmlNode;
typedef struct _xmlNode xmlNode;
typedef xmlNode* xmlNodePtr;
