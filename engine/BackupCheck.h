// The check of a parsed backup file against what the writer makes (CBackupFormat).
#pragma once

#include <string>

class TiXmlDocument;
class TiXmlElement;

class CBackupCheck
{
public:
    // The document's "backup" root when the document holds it alone (beside a declaration,
    // comments and blanks) and Save could have written it (CheckAsWritten); otherwise null, with
    // the cause in `error` (in the operator's words) when given.
    static const TiXmlElement* CheckDocument(const TiXmlDocument& document, std::string* error = nullptr);

    // True when Save could have written the file whose root this is: it names this kind of unit
    // as its device; holds at most one "settings" (a file without restores the lists alone),
    // one "actions" (an empty one for a unit without lists) and at most one "scenes", in that
    // order; every element holds only the children and attributes the description gives it,
    // each at most once where the writer writes it once; no value is longer than a unit gives
    // (kMaxTextBytes), and "memories" has no sign and fits 32 bits. The values themselves are
    // text as the unit gave it and are never judged. Otherwise false with the cause in `error`
    // (in the operator's words) when given.
    static bool CheckAsWritten(const TiXmlElement& root, std::string* error = nullptr);
};
