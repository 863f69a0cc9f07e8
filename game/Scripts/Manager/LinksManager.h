#pragma once
// The pages the game links to, opened in the browser through engine::LinkOpener. The addresses are
// GameSettings': the maker's web site with its pages "/privacy-policy/", "/user-agreement/" and
// "/support/"; the store page with the application identifier as its "id" query value; the terms
// of the networking, analytics and advertising services.
//
// SetLins(view) connects a view's link buttons: the confidentiality policy button opens the privacy
// policy, the user agreement button the user agreement, and the consent policy and the four social
// buttons the support page. Each Open... is true when the page was handed to the browser. Main
// thread only.

#include <string>
#include <string_view>

namespace game {

class IViewButtonLinks;

class LinksManager {
public:
    static constexpr std::string_view kPrivacyPolicyPage = "/privacy-policy/";
    static constexpr std::string_view kUserAgreementPage = "/user-agreement/";
    static constexpr std::string_view kSupportPage = "/support/";

    static void SetLins(IViewButtonLinks& viewButtonLinks);

    static bool OpenPrivatePolicy();
    static bool OpenUseragreement();
    static bool OpenSupport();
    static bool OpenStorePage();
    static bool OpenNetworkingTerms();
    static bool OpenAnalyticsTerms();
    static bool OpenAdvertisingTerms();

    // A page of the maker's web site: the site address (without a trailing '/') and the path.
    static std::string SitePage(std::string_view path);
    // The store page with "?id=" (or "&id=" when it has a query) and the application identifier.
    static std::string StorePage();
};

} // namespace game
