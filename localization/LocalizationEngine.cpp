/*
 * Keeps text fields fitted and in step with the current language. Languages are added first, one
 * is picked from the store or the device, and a change re-parses the dictionary before the
 * registered fields are written again. Keyed texts are looked up by locText, which passes them to
 * writeInArea for the fit; ready texts go to writeInArea directly. Both keep a weak reference and
 * a record of the first call's values, so a redraw starts from the original size and centre and
 * not from the last result. At start-up area fits are put off, and a thread makes them ahead to
 * fill the font caches.
 */
#include "localization/LocalizationEngine.h"

#include <algorithm>
#include <cmath>

#include "localization/CaseConversion.h"
#include "localization/DocumentFiles.h"
#include "localization/LanguageTags.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/text/TextAhead.h"
#include "runtime/text/TextLayout.h"
#include "runtime/util/DebugLog.h"

namespace loc {
namespace {

constexpr const char* kStore = "localization";
constexpr const char* kStoreKey = "loc";
// Languages that share a short code ("AR", "EN") are told apart by the flag label of the
// one the player picked. The code stays under its own key, so a store written before the
// label was kept still reads as it did.
constexpr const char* kStoreFlagKey = "locFlag";

int clampLines(int n) {
    // A limit of zero or less becomes one line.
    return std::clamp(n, 1, 999);
}

// Width scale over height scale; a field squashed flat has no usable ratio and counts as
// unscaled.
double scaleRatio(const rt::TextField& tf) {
    const double d = tf.scaleFactorD();
    return std::abs(d) > 1e-9 ? tf.scaleFactorA() / d : 1.0;
}

// Fields squeezed to 75 or 80 % of their height's scale are fitted wider.
double dSclXOf(const rt::TextField& tf) {
    // Rounding to whole percent lets a ratio of 0.7499 count as 75 despite floating-point error.
    const long percent = static_cast<long>(std::floor(scaleRatio(tf) * 100 + 0.5));
    return (percent == 75 || percent == 80) ? 1.1 : 1.0;
}

LocalizationEngine::Field own(rt::TextField& tf) {
    // shared_from_this throws for a field that no shared_ptr owns, so such a field cannot be
    // registered.
    return std::static_pointer_cast<rt::TextField>(tf.shared_from_this());
}

// By owner, not address: a new field made where a gone one was is a different field.
template <class A, class B>
bool sameOwner(const std::weak_ptr<A>& a, const std::weak_ptr<B>& b) {
    // Owner order still holds after the object is gone, when lock() would give null for both
    // sides.
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

template <class Record>
std::vector<LocalizationEngine::Field> LocalizationEngine::live(
    const std::vector<Entry<Record>>& list) {
    std::vector<Field> out;
    for (const auto& e : list)
        if (Field f = e.field.lock()) out.push_back(std::move(f));
    return out;
}

std::vector<LocalizationEngine::Field> LocalizationEngine::keyedFields() const {
    return live(_redrawList);
}

std::vector<LocalizationEngine::Field> LocalizationEngine::areaFields() const {
    return live(_redrawListAreas);
}

// The result points into the vector and is valid only until an entry is added or erased.
template <class Record>
const LocalizationEngine::Entry<Record>* LocalizationEngine::entryOf(
    const std::vector<Entry<Record>>& list, const rt::TextField& tf) {
    const auto self = tf.weak_from_this();
    for (const auto& e : list)
        if (sameOwner(e.field, self)) return &e;
    return nullptr;
}

template <class Record>
void LocalizationEngine::enlist(std::vector<Entry<Record>>& list, rt::TextField& tf) {
    // Taken out here as well as on a redraw, so screens visited between two changes do not
    // pile up entries (not while a redraw walks the list).
    if (!redrawing_) std::erase_if(list, [](const auto& e) { return e.field.expired(); });
    // The record stays empty until the caller fills it; keyedRecord and areaRecord answer null
    // meanwhile.
    list.push_back({own(tf), std::nullopt});
}

LocalizationEngine::LocalizationEngine(const LocContext& context) : context_(context) {
    // Added to the fitted size by short code: a fit of 20 is shown at 18 in SV and at 19 in FR.
    // Codes not listed add 0.
    _langSizeAdditive = {{"SV", -2}, {"FR", -1}, {"PL", -1}};
}

LocalizationEngine::~LocalizationEngine() = default;

void LocalizationEngine::addLanguage(const std::string& document, const std::string& iconLabel,
                                     const std::string& short_, const std::string& long_) {
    const std::filesystem::path file = context_.documents / (document + ".txt");
    std::string text;
    try {
        text = readDocument(file);
    } catch (const std::exception& e) {
        // A broken installation loses one language's words, not the game: the first
        // language's texts (English) stand in for them.
        text = _arrLang.empty() ? std::string() : _arrLang.front()->strFile;
        rt::trace(
            std::string("localization: ") + e.what() + "; " + iconLabel + " shows " +
            (_arrLang.empty() ? "the text keys" : "the " + _arrLang.front()->iconLabel + " texts"));
    }
    // The row is added after a failed read too, so the language can still be picked.
    auto lang = std::make_shared<LocLanguage>(std::move(text), iconLabel, short_, long_);
    _arrLang.push_back(lang);
    languageAdded(lang);
}

std::pair<std::string, std::string> LocalizationEngine::storedCode() const {
    try {
        auto store = rt::KeyValueStore::open(context_.paths, kStore);
        return {store->get(kStoreKey).value_or(""), store->get(kStoreFlagKey).value_or("")};
    } catch (const std::exception& e) {
        rt::trace(std::string("localization: stored language unreadable: ") + e.what());
        return {};
    }
}

// A picked language stores its flag. An unpicked change to another code removes the flag, while
// one to the same code keeps it, so start-up does not lose the player's choice between two rows of
// one code. A store failure is traced and the language still changes.
void LocalizationEngine::storeCode(const LocLanguage& language, bool picked) const {
    try {
        auto store = rt::KeyValueStore::open(context_.paths, kStore);
        if (picked)
            store->set(kStoreFlagKey, language.iconLabel);
        else if (store->get(kStoreKey) != language.short_)
            store->remove(kStoreFlagKey);  // a flag only ever tells apart the stored code's rows
        // Written after the comparison above, which needs the old code.
        store->set(kStoreKey, language.short_);
        store->flush();
    } catch (const std::exception& e) {
        rt::trace(std::string("localization: language not stored: ") + e.what());
    }
}

void LocalizationEngine::loadCookiesOrUseOSlangOrSetDefault() {
    if (_arrLang.empty()) return;
    auto [code, flag] = storedCode();
    if (code.empty()) code = context_.deviceLanguage;
    // A device language such as "en-US" becomes "en" here and "EN" on the next line, the form in
    // which it is compared with the rows' codes.
    if (code.size() > 2) code = code.substr(0, 2);
    code = toUpperCase(code);
    std::shared_ptr<LocLanguage> pick;
    // The last row with the code, as before; among rows that share it, the stored flag's.
    for (auto it = _arrLang.rbegin(); it != _arrLang.rend(); ++it) {
        if ((*it)->short_ != code) continue;
        // With rows X and Y both "EN", in that order, no flag gives Y; the flag of X replaces Y
        // and ends the search.
        if (!pick) pick = *it;
        if ((*it)->iconLabel == flag) {
            pick = *it;
            break;
        }
    }
    // An unmatched code falls back to the first language. changeLang stores the code it is given,
    // so the device language counts only while no code is stored.
    changeLang(pick ? pick : _arrLang.front());
}

// The order matters: the redraw reads _langNow for the size addition and shaping language, and the
// fresh dictionary for the keyed texts. languageChanged comes last, when the fields have already
// been rewritten.
void LocalizationEngine::changeLang(const std::shared_ptr<LocLanguage>& language, bool picked) {
    _langNow = language;
    storeCode(*language, picked);
    parseAndFillDic(language->strFile);
    redrawTextFieldsText();
    languageChanged(language);
}

int LocalizationEngine::sizeAdditive() const {
    if (!_langNow) return 0;
    auto it = _langSizeAdditive.find(_langNow->short_);
    return it == _langSizeAdditive.end() ? 0 : it->second;
}

// Null means either an unregistered field or one registered without a record.
const LocalizationEngine::KeyedRecord* LocalizationEngine::keyedRecord(
    const rt::TextField& tf) const {
    const auto* e = entryOf(_redrawList, tf);
    return e && e->record ? &*e->record : nullptr;
}

const LocalizationEngine::AreaRecord* LocalizationEngine::areaRecord(
    const rt::TextField& tf) const {
    const auto* e = entryOf(_redrawListAreas, tf);
    return e && e->record ? &*e->record : nullptr;
}

std::string LocalizationEngine::convertCase(const std::string& text,
                                            const std::string& mode) const {
    if (mode == CASE_UP) return toUpperCase(text);
    if (mode == CASE_LOW) return toLowerCase(text);
    if (mode == CASE_UP_FIRST_ALL) return upFirst(text, true);
    if (mode == CASE_UP_FIRST) return upFirst(text, false);
    // CASE_NO and unknown modes leave the text as it is.
    return text;
}

void LocalizationEngine::locText(rt::TextField& tf, const std::string& dicKey, int maxLine,
                                 bool setY, const std::string& toCase, bool toCenter) {
    // Before a language is chosen nothing is written and the field is not registered.
    if (!_langNow) return;
    // A field of size 20 records 21 here, and writeInArea adds one more, so its fit starts at 22.
    // The recorded 21 keeps redraws from starting at an already shrunken size.
    int size = tf.format().size + 1;
    if (!entryOf(_redrawList, tf))
        enlist(_redrawList, tf);
    else
        setY = false;
    KeyedRecord use{dicKey, 0, maxLine, toCase, size, toCenter};
    if (setY) {
        use.centreY = static_cast<int>(tf.y() + tf.height() / 2);
        use.maxLine = clampLines(maxLine);
        // setY is still true only if the field was enlisted just above, so the entry exists.
        const_cast<Entry<KeyedRecord>*>(entryOf(_redrawList, tf))->record = use;
    } else if (const KeyedRecord* r = keyedRecord(tf)) {
        // The first record wins: a redraw can pass an empty key and 0 lines, and a new key passed
        // for a registered field has no effect.
        use = *r;
    }
    std::optional<std::string> found = getTxt(use.key);
    // A missing or empty text shows its key between exclamation marks instead of leaving the field
    // blank.
    std::string text = found && !found->empty() ? *found : "!!!" + use.key + "!!!";
    text = convertCase(text, use.toCase);
    // Passed as keyed, so the field is not added to the area list, and without centring, which
    // follows below from the keyed record.
    writeInArea(tf, text, use.maxLine, use.startSize, false, false, true);
    if (use.toCenter) {
        // Centres the scaled text height: with centreY 100, height 40 and ratio 1, y is -2 + 100 -
        // 20 = 78; at ratio 0.75 it is 83.
        tf.setY(-2 + use.centreY - (measuredHeight(tf) * scaleRatio(tf)) / 2);
    }
}

// A field's first area call with reg set stores its centre, line limit, start size and centring.
// For a field already listed, that record replaces those arguments; the text is still taken from
// the call, and the box and format from the field.
void LocalizationEngine::writeInArea(rt::TextField& tf, const std::string& text, int maxLines,
                                     int size, bool centre, bool reg, bool keyed) {
    rt::TextFormat fmt = tf.format();
    fmt.bold = true;
    // The box is cut to whole units; waitingFit must do the same for its requests to match.
    const int W = static_cast<int>(tf.width()), H = static_cast<int>(tf.height());
    double centreY = tf.y() + tf.height() / 2;
    if (!entryOf(_redrawListAreas, tf) && !keyed)
        enlist(_redrawListAreas, tf);
    else
        reg = false;
    // -1 takes the field's own size: a field of 20 starts at 21, an explicit 12 at 13.
    size = size == -1 ? fmt.size + 1 : size + 1;
    // Stored with the one already added. A redraw replaces size by this value after the addition,
    // so 13 stays 13 however often it runs.
    int startSize = size;
    if (!reg) {
        if (const AreaRecord* r = areaRecord(tf)) {
            centreY = r->centreY, maxLines = r->maxLines, size = r->startSize, centre = r->centre;
        }
    }
    if (size < 0) size = 30;
    const double ratio = scaleRatio(tf);
    // Kept in the member because claclLen wraps with the factor of the last write.
    _dSclX = dSclXOf(tf);

    if (_langNow) tf.setLanguage(shapingLanguage(_langNow->iconLabel));
    auto* entry = const_cast<Entry<AreaRecord>*>(entryOf(_redrawListAreas, tf));
    if (areaFitsWait_ && !keyed && entry && (reg || entry->record)) {
        // Fitted later from its record and text, as a redraw fits it.
        if (reg) entry->record = AreaRecord{centreY, clampLines(maxLines), startSize, centre};
        entry->waiting = true;
        // The unfitted text is parked in the field, from where the later fit reads it back.
        tf.setText(text);
        return;
    }
    // Any immediate fit ends the wait, so fitWaitingArea does not repeat it.
    if (entry) entry->waiting = false;
    FitRequest req{text, fmt,    static_cast<double>(W), static_cast<double>(H), maxLines,
                   size, _dSclX, tf.language()};
    const FitResult fit = fitter_.fit(req);
    // The language's addition comes after the fit, so the shown size can differ from the fitted
    // one.
    fmt.size = fit.size + sizeAdditive();
    tf.setText(fit.text);
    tf.setFormat(fmt);
    // reg is still true only for a field enlisted in this call, so entry is not null.
    if (reg) entry->record = AreaRecord{centreY, clampLines(maxLines), startSize, centre};
    if (centre) tf.setY(-2 + centreY - (measuredHeight(tf) * ratio) / 2);
}

// The wrapped text replaces the field's own, so a second call wraps the result of the first.
int LocalizationEngine::claclLen(rt::TextField& tf, const rt::TextFormat& fmt) {
    const WrapResult w =
        fitter_.wrap(tf.text(), fmt, static_cast<int>(tf.width()), _dSclX, tf.language());
    tf.setText(w.text);
    tf.setFormat(fmt);
    return w.lines;
}

double LocalizationEngine::measuredHeight(const rt::TextField& tf) {
    // The field's own measurement, from the cache: the same layout, made once.
    return measurer_.measure(tf.text(), tf.format(), tf.language()).height;
}

// Last registered first; an empty entry is taken out instead.
template <class Record, class Redraw>
void LocalizationEngine::redrawEach(std::vector<Entry<Record>>& list, Redraw redraw) {
    // Only the outermost walk clears the flag; otherwise a nested redraw would let enlist erase
    // entries while the outer one still runs.
    const bool outer = !redrawing_;
    redrawing_ = true;
    // Backwards, so an erase shifts just the entries already visited.
    for (std::size_t i = list.size(); i-- > 0;) {
        // A redraw can shrink the list through a nested call, leaving i past its end.
        if (i >= list.size()) continue;
        if (Field f = list[i].field.lock())
            redraw(*f);
        else
            list.erase(list.begin() + static_cast<long>(i));
    }
    if (outer) redrawing_ = false;
}

void LocalizationEngine::redrawTextFieldsText() {
    redrawEach(_redrawList, [this](rt::TextField& f) { locText(f, "", 0, false); });
    redrawAreas();
}

void LocalizationEngine::redrawAreas() {
    // Area texts have no key, so the text in the field is fitted again from its recorded size,
    // without a lookup.
    redrawEach(_redrawListAreas, [this](rt::TextField& f) { writeInArea(f, f.text(), 0, -1); });
}

bool LocalizationEngine::fitWaitingArea() {
    for (std::size_t i = _redrawListAreas.size(); i-- > 0;) {
        if (!_redrawListAreas[i].waiting) continue;
        // Cleared before the lock, so the entry of a vanished field is not tried again.
        _redrawListAreas[i].waiting = false;
        if (Field f = _redrawListAreas[i].field.lock()) {
            // Restored afterwards, so that a late fit does not change the factor claclLen uses.
            const double scale = _dSclX;  // as the last write left it
            writeInArea(*f, f->text(), 0, -1);
            _dSclX = scale;
            return true;
        }
    }
    return false;
}

// Must mirror writeInArea: bold, whole-unit box, 30 for a negative start size, same language.
// Otherwise the thread prepares fonts for a different fit.
FitRequest LocalizationEngine::waitingFit(const rt::TextField& tf, const AreaRecord& r) const {
    rt::TextFormat fmt = tf.format();
    fmt.bold = true;
    const std::string language = _langNow ? shapingLanguage(_langNow->iconLabel) : tf.language();
    return FitRequest{tf.text(),
                      fmt,
                      static_cast<double>(static_cast<int>(tf.width())),
                      static_cast<double>(static_cast<int>(tf.height())),
                      r.maxLines,
                      r.startSize < 0 ? 30 : r.startSize,
                      dSclXOf(tf),
                      language};
}

void LocalizationEngine::fitWaitingAreasAhead() {
    std::vector<FitRequest> ahead;
    for (std::size_t i = _redrawListAreas.size(); i-- > 0;) {  // fitWaitingArea's order
        const auto& e = _redrawListAreas[i];
        if (!e.waiting || !e.record) continue;
        if (Field f = e.field.lock()) ahead.push_back(waitingFit(*f, *e.record));
    }
    // Copied first, because the list itself is moved into the thread's closure.
    fitsAheadAsked_ = ahead;
    if (ahead.empty()) return;
    // Only the text library's font caches keep anything of these fits: a fit that differs
    // from the real one (the field changed meanwhile) costs a wasted fit, never a result.
    fitsAhead_.start(
        [ahead = std::move(ahead), additive = sizeAdditive()](const std::stop_token& stop) {
            for (const FitRequest& r : ahead) {
                // Checked before each text, so a stop request waits for one text's work at most.
                if (stop.stop_requested()) return;
                rt::TextLayout::findBreaks(r.text, r.language);
            }
            // The thread has its own measurer and fitter and works on copied requests, so it does
            // not touch the engine's members.
            rt::TextMeasurer measurer;
            TextFitter fitter(measurer);
            for (const FitRequest& r : ahead) {
                if (stop.stop_requested()) return;
                const FitResult fit = fitter.fit(r);
                rt::TextFormat shown = r.format;
                // Repeats writeInArea's final size, so the font is also prepared at the size
                // shown.
                shown.size = fit.size + additive;
                measurer.measure(fit.text, shown, r.language);
            }
        });
}

// Removes the area entry only; a keyed entry for the same field stays.
void LocalizationEngine::removeAreaField(const rt::TextField& tf) {
    const auto self = tf.weak_from_this();
    std::erase_if(_redrawListAreas, [&](const auto& e) { return sameOwner(e.field, self); });
}

void LocalizationEngine::mcToBtn(rt::Clip& clip) {
    // The tag set at the end makes a second call do nothing, so the listeners are added once.
    if (clip.tag("locBtnMode")) return;
    clip.setButtonMode(true);
    clip.setMouseChildren(false);
    rt::Clip* c = &clip;
    clip.addEventListener(rt::events::MOUSE_OVER,
                          rt::listener(c, "locBtnOver", [c](rt::Event&) { c->gotoAndStop(2); }));
    clip.addEventListener(rt::events::MOUSE_OUT,
                          rt::listener(c, "locBtnOut", [c](rt::Event&) { c->gotoAndStop(1); }));
    clip.setTag("locBtnMode", 1);
}

void LocalizationEngine::redrawEveryNseconds(double seconds, int framesPerSecond) {
    // The second value is the interval in frames: 2 seconds at 30 frames give 60, with fractions
    // cut off. A later call replaces the entry.
    _redrawStack["RedrawEveryNSec"] = {0, static_cast<int>(seconds * framesPerSecond), 999999999};
}

}  // namespace loc
