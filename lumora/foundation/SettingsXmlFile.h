#pragma once
// Reading and writing the settings file as a whole. A save never leaves a
// half-written file behind: the text goes to a private temporary file that is
// then renamed over the old one.
#include <tinyxml.h>

#include <string>

// Reads the file at `path` into `document` with TinyXML's rules (line ends
// normalised, byte-order mark recognised). Returns 0 when it parsed, else
// TinyXML's error id; the document is then left empty, never holding a fragment
// of the file. TIXML_ERROR_DOCUMENT_EMPTY only for a file of no bytes or of white
// space alone (after an optional byte-order mark); any other text without an
// element, such as a stray byte before the XML, gives TIXML_ERROR.
int LoadSettingsXml(const std::string& path, TiXmlDocument& document, bool& hasByteOrderMark);

// The bytes of the saved file: TinyXML's printing with CR LF line ends, behind a
// UTF-8 byte-order mark when asked.
std::string PrintSettingsXml(const TiXmlDocument& document, bool withByteOrderMark);

// Writes the document over `path` (mode 0600). 0 when written, else the system's
// reason (an errno value); the old file is then left as it was.
int SaveSettingsXml(const std::string& path, const TiXmlDocument& document, bool withByteOrderMark);

// The attribute's text, or "" when the element has no such attribute.
const char* AttributeOrEmpty(const TiXmlElement* element, const char* name);

// Copies `from` to `to` unless `to` exists; the copy appears whole or not at all
// and never replaces a file that another writer made meanwhile.
void CopyFileIfMissing(const std::string& from, const std::string& to);
