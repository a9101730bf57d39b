/*
 * Keeps one shared object over a native extension context and turns the context's answers into
 * plain values and its notices into events. service, init and isSupported create the object on
 * demand, and the constructor throws unless createInstance has raised its flag. The context is
 * held at class level beside the instance, so the registry has to be configured before the first
 * use. Notices enter through onStatus and leave as typed events; dispose drops both context and
 * instance, and the next use builds new ones.
 */
#include "promo/extension/Orbivanta.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "promo/extension/events/PackageManagerEvent.h"
#include "runtime/app/ExtensionContext.h"
#include "runtime/util/JsonDepth.h"

namespace promo::extension {

std::shared_ptr<Orbivanta> Orbivanta::service() {
    createInstance();
    return _instance;
}

void Orbivanta::init(const std::string&) {
    createInstance();
}

bool Orbivanta::isSupported() {
    createInstance();
    const nlohmann::json r = _extContext->call("isSupported", nlohmann::json::array());
    return r.is_boolean() && r.get<bool>();
}

void Orbivanta::createInstance() {
    if (_instance) return;
    // make_shared needs a public constructor, so this flag is what marks a creation as coming from
    // here; while it is down, a direct construction throws ERROR_SINGLETON.
    _shouldCreateInstance = true;
    auto made = std::make_shared<Orbivanta>();
    // After a failure the flag stays set, so the next use tries again.
    _shouldCreateInstance = false;
    _instance = std::move(made);
}

Orbivanta::Orbivanta() {
    if (!_shouldCreateInstance) throw std::runtime_error(ERROR_SINGLETON);
    _extensionId = EXT_CONTEXT_ID;
    std::shared_ptr<rt::ExtensionContext> context;
    try {
        // Without a registry the context stays null and ends in the same ERROR_CREATION as a
        // factory that throws.
        if (registry_) context = registry_->createContext(EXT_CONTEXT_ID);
    } catch (const std::exception&) {
        context.reset();
    }
    if (!context) throw std::runtime_error(ERROR_CREATION);
    context->addEventListener("status", rt::listener(this, &Orbivanta::onStatus));
    _extContext = std::move(context);
}

Orbivanta::~Orbivanta() = default;

std::string Orbivanta::nativeVersion() {
    try {
        const auto r = _extContext->call("version", nlohmann::json::array());
        // An answer that is not text falls through to the default, just as a failed call does.
        if (r.is_string()) return r.get<std::string>();
    } catch (const std::exception&) {
    }
    return VERSION_DEFAULT;
}

std::string Orbivanta::implementation() {
    try {
        const auto r = _extContext->call("implementation", nlohmann::json::array());
        if (r.is_string()) return r.get<std::string>();
    } catch (const std::exception&) {
    }
    return IMPLEMENTATION_DEFAULT;
}

std::string Orbivanta::uniqueId(const std::string& kind) {
    // Unlike the version queries there is no default here: a dropped context, a failed call and a
    // non-text answer each throw, so a placeholder can't be mistaken for an identifier.
    if (!_extContext) throw std::runtime_error(ERROR_CREATION);
    const auto r = _extContext->call("deviceUniqueId", nlohmann::json::array({kind}));
    if (!r.is_string()) throw std::runtime_error("deviceUniqueId gave no text");
    return r.get<std::string>();
}

void Orbivanta::addEventListener(const std::string& type, rt::Listener l, int priority) {
    // The local registration comes first and stands even when the native call below throws or the
    // context is gone.
    rt::EventDispatcher::addEventListener(type, std::move(l), priority);
    if (type != events::PackageManagerEvent::PACKAGE_REMOVED || !_extContext) return;
    try {
        _extContext->call("addEventListener", nlohmann::json::array({type}));
    } catch (const std::exception&) {
    }
}

void Orbivanta::onStatus(rt::StatusEvent& e) {
    try {
        if (e.code == "extension:error") {
            events::ExtensionErrorEvent err(e.level);
            dispatchEvent(err);
        } else if (e.code == events::PackageManagerEvent::PACKAGE_REMOVED) {
            // The depth check has to precede parse, so that over-deep text is dropped before a
            // JSON tree is built from it.
            if (rt::jsonTooDeep(e.level, "[orbivanta] package notice")) return;
            const auto j = nlohmann::json::parse(e.level);
            // The name is optional: a notice of {} or {"packageName": 5} still sends the event,
            // with no name in it.
            std::optional<std::string> name;
            if (j.is_object() && j.contains("packageName") && j["packageName"].is_string())
                name = j["packageName"].get<std::string>();
            events::PackageManagerEvent pe(events::PackageManagerEvent::PACKAGE_REMOVED, name);
            dispatchEvent(pe);
        }
    } catch (const std::exception&) {
        // A notice that cannot be read is dropped.
    }
}

void Orbivanta::dispose() {
    const auto keep = _instance;  // this may be the instance being forgotten
    if (_extContext) {
        // The listener comes off before the reference goes, since another holder could keep the
        // context alive and sending notices.
        _extContext->removeEventListener("status", this, &Orbivanta::onStatus);
        _extContext.reset();
    }
    _instance.reset();
}

}  // namespace promo::extension
