#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loc {

// Key-to-text map of one translation document, with an optional reserve dictionary that
// answers for keys this one has no text for. Base of the localization engines.
class LocalizationDictionary {
  public:
    using Dic = std::map<std::string, std::string, std::less<>>;

    static constexpr std::string_view errMsg = "[!!!LOCALISATION ERROR!!!] ";

    LocalizationDictionary() = default;
    virtual ~LocalizationDictionary() = default;
    LocalizationDictionary(LocalizationDictionary&&) noexcept = default;
    LocalizationDictionary& operator=(LocalizationDictionary&&) noexcept = default;

    // The text under the key, else the reserve's answer. Without a reserve, "" for a key
    // present with an empty text and no value for an absent key; callers tell them apart.
    std::optional<std::string> getTxt(std::string_view key) const;

  protected:
    // Replaces every entry by those of the document text (already decoded, no byte-order mark).
    void parseAndFillDic(std::string_view text);

    // Decodes the document asset's bytes and parses them into the reserve dictionary,
    // creating it on first use; a later call re-parses it.
    void reserveDictionary(std::string_view documentAsset);

    // Writes the consistency report between the catalogue's declared keys and the entries.
    void checkForError(const std::vector<std::string>& declaredKeys) const;

    const Dic& dic() const { return _dic; }

    bool _generateConstByTrace = false;
    std::unique_ptr<LocalizationDictionary> _reserveDictionary;

  private:
    void parseLine(std::string_view line, std::size_t number);
    void storeEntry(std::string_view line, std::size_t equals);

    Dic _dic;
};

}  // namespace loc
