// A translation document's bytes through decoding, parsing and look-ups.
#include "FuzzSupport.h"
#include "localization/DocumentFiles.h"
#include "localization/LocalizationDictionary.h"

namespace {

// Makes the base class's parsing and checking members public, so the target can call each step
// directly.
class Dictionary : public loc::LocalizationDictionary {
  public:
    using LocalizationDictionary::checkForError;
    using LocalizationDictionary::dic;
    using LocalizationDictionary::parseAndFillDic;
    using LocalizationDictionary::reserveDictionary;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::text(data, size);
    const std::string text = loc::decodeDocument(bytes);
    FUZZ_CHECK(fuzz::validUtf8(text));

    Dictionary d;
    d.parseAndFillDic(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : d.dic()) {
        FUZZ_CHECK(fuzz::validUtf8(key));
        FUZZ_CHECK(fuzz::validUtf8(value));
        FUZZ_CHECK(value.find('\\') == std::string::npos);
        // A key with an empty value may count as having no text; any other key held must be found.
        FUZZ_CHECK(d.getTxt(key).has_value() || value.empty());
        keys.push_back(key);
    }
    // Gives checkForError a key the document lacks, unless the input happens to define it, besides
    // those it holds.
    keys.push_back("IDS_ABSENT");
    d.checkForError(keys);

    // The same document as the reserve of an empty one answers every key it holds.
    Dictionary empty;
    // Takes the raw bytes, not the decoded text, so the reserve's own decoding must lead to the
    // same values as the two steps above.
    empty.reserveDictionary(bytes);
    for (const auto& [key, value] : d.dic())
        if (!value.empty()) FUZZ_CHECK(empty.getTxt(key) == value);
    return 0;
}
