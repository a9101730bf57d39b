#pragma once
#include "localization/LocalizationDictionary.h"

namespace loc::test {

// Opens the facilities meant for catalogues so tests can drive them directly.
class TestDictionary : public LocalizationDictionary {
  public:
    using LocalizationDictionary::_generateConstByTrace;
    using LocalizationDictionary::_reserveDictionary;
    using LocalizationDictionary::checkForError;
    using LocalizationDictionary::dic;
    using LocalizationDictionary::parseAndFillDic;
    using LocalizationDictionary::reserveDictionary;
};

}  // namespace loc::test
