#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localization/LocContext.h"
#include "localization/LocLanguage.h"
#include "localization/LocalizationDictionary.h"
#include "localization/TextFitter.h"
#include "runtime/text/TextAhead.h"
#include "runtime/text/TextMeasurer.h"

namespace rt {
class TextField;
class Clip;
}  // namespace rt

namespace loc {

// One registered language of a catalogue: its document and its three labels.
struct LanguageRow {
    const char* document;
    const char* iconLabel;
    const char* code;
    const char* name;
};

// What the two localization engines share: languages, the start-language pick, language
// changes, keyed and area texts fitted into their fields, and the redraw after a change.
// The subclasses differ in their upper-first case modes and in what follows a change.
class LocalizationEngine : public LocalizationDictionary {
  public:
    static constexpr const char* MENU_ALIGNMENT_LEFT = "menuAlignmentLeft";
    static constexpr const char* MENU_ALIGNMENT_CENTER = "menuAlignmentCenter";
    static constexpr const char* CASE_UP = "caseUp";
    static constexpr const char* CASE_LOW = "caseLow";
    static constexpr const char* CASE_NO = "caseNo";
    static constexpr const char* CASE_UP_FIRST_ALL = "caseUpFirstAll";
    static constexpr const char* CASE_UP_FIRST = "caseUpFirst";
    static constexpr int WIDTH_MARGIN = TextFitter::kWidthMargin;

    struct KeyedRecord {
        std::string key;
        int centreY;
        int maxLine;
        std::string toCase;
        int startSize;
        bool toCenter;
    };
    struct AreaRecord {
        double centreY;
        int maxLines;
        int startSize;
        bool centre;
    };
    using Field = std::shared_ptr<rt::TextField>;

    explicit LocalizationEngine(const LocContext& context);
    ~LocalizationEngine() override;

    void loadCookiesOrUseOSlangOrSetDefault();
    void locText(rt::TextField& tf, const std::string& dicKey, int maxLine = 3, bool setY = true,
                 const std::string& toCase = CASE_NO, bool toCenter = true);
    void lcTxt(rt::TextField& tf, const std::string& dicKey, int maxLine = 3,
               const std::string& toCase = CASE_NO) {
        locText(tf, dicKey, maxLine, true, toCase, true);
    }
    void writeInArea(rt::TextField& tf, const std::string& text, int maxLines = 1, int size = -1,
                     bool centre = true, bool reg = true, bool keyed = false);
    // Wraps the field's text at fmt into its box and leaves the wrapped text in the field;
    // returns the line count (1000 more for a break that found no space).
    int claclLen(rt::TextField& tf, const rt::TextFormat& fmt);
    void redrawTextFieldsText();
    void redrawAreas();
    // Fits one area text that waits for its fit (see startWith); false when none waits.
    bool fitWaitingArea();
    void mcToBtn(rt::Clip& clip);
    void redrawEveryNseconds(double seconds, int framesPerSecond = 30);

    // The text in its case mode, as the field shows it.
    std::string convertCase(const std::string& text, const std::string& mode) const;

    const std::vector<std::shared_ptr<LocLanguage>>& languages() const { return _arrLang; }
    const std::shared_ptr<LocLanguage>& current() const { return _langNow; }
    // The registered fields that still exist, last registered last.
    std::vector<Field> keyedFields() const;
    std::vector<Field> areaFields() const;
    const KeyedRecord* keyedRecord(const rt::TextField& tf) const;
    const AreaRecord* areaRecord(const rt::TextField& tf) const;
    double dSclX() const { return _dSclX; }
    const std::map<std::string, std::array<int, 3>>& redrawStack() const { return _redrawStack; }
    int sizeAdditive() const;
    TextFitter& fitter() { return fitter_; }
    // The fits handed to the thread at the start, in the order fitWaitingArea makes them.
    const std::vector<FitRequest>& fitsAhead() const { return fitsAheadAsked_; }
    rt::TextMeasurer& measurer() { return measurer_; }

  protected:
    void addLanguage(const std::string& document, const std::string& iconLabel,
                     const std::string& short_, const std::string& long_);
    template <std::size_t N>
    void addLanguages(const LanguageRow (&rows)[N]) {
        for (const LanguageRow& r : rows) addLanguage(r.document, r.iconLabel, r.code, r.name);
    }
    // Adds the languages and picks the start language. The area texts written meanwhile
    // (the picker's names, off the display until a screen hosts it) are registered and
    // wait for their fit: fitWaitingArea fits them one at a time, and any redraw of the
    // areas fits those still waiting, so they are fitted before anything shows them, with
    // the results an immediate fit gives. A thread makes the same fits meanwhile, so the
    // fonts they need are found and loaded before the frames that fit them.
    template <std::size_t N>
    void startWith(const LanguageRow (&rows)[N]) {
        areaFitsWait_ = true;
        addLanguages(rows);
        loadCookiesOrUseOSlangOrSetDefault();
        areaFitsWait_ = false;
        fitWaitingAreasAhead();
    }
    // picked: the player chose it, so it is stored with its flag label (see storeCode).
    void changeLang(const std::shared_ptr<LocLanguage>& language, bool picked = false);
    virtual std::string upFirst(const std::string& text, bool all) const = 0;
    virtual void languageAdded(const std::shared_ptr<LocLanguage>&) {}
    virtual void languageChanged(const std::shared_ptr<LocLanguage>& language) = 0;
    void removeAreaField(const rt::TextField& tf);
    const LocContext& context() const { return context_; }

  private:
    // A registered field, held weakly: a field whose clip is gone leaves the lists instead
    // of being fitted again on every change for as long as the game runs.
    template <class Record>
    struct Entry {
        std::weak_ptr<rt::TextField> field;
        std::optional<Record> record;
        bool waiting = false;  // an area text not fitted yet
    };
    template <class Record>
    static std::vector<Field> live(const std::vector<Entry<Record>>& list);
    template <class Record>
    static const Entry<Record>* entryOf(const std::vector<Entry<Record>>& list,
                                        const rt::TextField& tf);
    template <class Record>
    void enlist(std::vector<Entry<Record>>& list, rt::TextField& tf);
    template <class Record, class Redraw>
    void redrawEach(std::vector<Entry<Record>>& list, Redraw redraw);

    // The stored short code and flag label (empty when none was stored).
    std::pair<std::string, std::string> storedCode() const;
    double measuredHeight(const rt::TextField& tf);
    // The fit a waiting area text gets from fitWaitingArea.
    FitRequest waitingFit(const rt::TextField& tf, const AreaRecord& record) const;
    void fitWaitingAreasAhead();
    void storeCode(const LocLanguage& language, bool picked) const;

    LocContext context_;
    std::vector<std::shared_ptr<LocLanguage>> _arrLang;
    std::shared_ptr<LocLanguage> _langNow;
    std::vector<Entry<KeyedRecord>> _redrawList;
    std::vector<Entry<AreaRecord>> _redrawListAreas;
    bool redrawing_ = false;
    bool areaFitsWait_ = false;
    double _dSclX = 1;
    std::map<std::string, std::array<int, 3>> _redrawStack;
    std::map<std::string, int> _langSizeAdditive;
    rt::TextMeasurer measurer_;
    TextFitter fitter_{measurer_};
    std::vector<FitRequest> fitsAheadAsked_;
    rt::TextAhead fitsAhead_;  // last: stopped and joined first
};

}  // namespace loc
