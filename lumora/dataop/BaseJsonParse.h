#pragma once
// Common base of the parsers of the control server's JSON lists. Parsers hold no
// data; the data model keeps one of each.
class BaseJsonParse {
public:
    virtual ~BaseJsonParse() = 0;
};
