/*
 * Builds page addresses from the game settings and hands them to the link opener. SetLins attaches
 * an open function to each button the view has, and the address is put together only when that
 * function runs, so it follows the settings at the time of the click. Site pages go through
 * SitePage and the store page through StorePage, while the service terms are opened exactly as the
 * settings hold them.
 */
#include "game/Scripts/Manager/LinksManager.h"

#include "engine/platform/LinkOpener.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Manager/IViewButtonLinks.h"
#include "game/data/GameSettings.h"

namespace game {

namespace {

// The listener is added to those already present, so connecting the same button twice would open
// its page twice for one click. The result of the open function is dropped.
void Connect(engine::Button* button, bool (*open)()) {
    if (button != nullptr)
        button->onClick.AddListener([open] { open(); });
}

// Letters, digits and "-._~" as they are; every other byte as %XX.
std::string QueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Plain char may be signed. A byte above 0x7F would then be negative, and the shift below
        // would give a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second, so '/' (0x2F)
            // becomes "%2F".
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

} // namespace

void LinksManager::SetLins(IViewButtonLinks& viewButtonLinks) {
    Connect(viewButtonLinks.ConfidentialityPolicyButton(), &OpenPrivatePolicy);
    Connect(viewButtonLinks.UserAgreementButton(), &OpenUseragreement);
    for (engine::Button* social : {viewButtonLinks.ConsentPolicyButton(), viewButtonLinks.FaceBookButton(),
                                   viewButtonLinks.VKontakteButton(), viewButtonLinks.YouTubeButton(),
                                   viewButtonLinks.InstagramButton()})
        Connect(social, &OpenSupport);
}

std::string LinksManager::SitePage(std::string_view path) {
    std::string site = GameSettings::Instance().webSiteUrl;
    // The paths bring their own leading slash, so a site ending in "//" joined with "/support/"
    // still has a single slash at the join. The empty test comes first because back() needs at
    // least one character.
    while (!site.empty() && site.back() == '/')
        site.pop_back();
    return site + std::string(path);
}

std::string LinksManager::StorePage() {
    const GameSettings& settings = GameSettings::Instance();
    const char separator = settings.storePageUrl.find('?') == std::string::npos ? '?' : '&';
    // Only the identifier is escaped. An '&' inside it becomes "%26" and cannot start another
    // query value.
    return settings.storePageUrl + separator + "id=" + QueryValue(settings.applicationId);
}

bool LinksManager::OpenPrivatePolicy() {
    return engine::LinkOpener::Open(SitePage(kPrivacyPolicyPage));
}

bool LinksManager::OpenUseragreement() {
    return engine::LinkOpener::Open(SitePage(kUserAgreementPage));
}

bool LinksManager::OpenSupport() {
    return engine::LinkOpener::Open(SitePage(kSupportPage));
}

bool LinksManager::OpenStorePage() {
    return engine::LinkOpener::Open(StorePage());
}

bool LinksManager::OpenNetworkingTerms() {
    return engine::LinkOpener::Open(GameSettings::Instance().networkingTermsUrl);
}

bool LinksManager::OpenAnalyticsTerms() {
    return engine::LinkOpener::Open(GameSettings::Instance().analyticsTermsUrl);
}

bool LinksManager::OpenAdvertisingTerms() {
    return engine::LinkOpener::Open(GameSettings::Instance().advertisingTermsUrl);
}

} // namespace game
