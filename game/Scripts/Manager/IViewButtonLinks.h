#pragma once
// A view that carries the link buttons (the settings menu): the privacy policy, the user
// agreement, the consent policy and the four social pages. Any of them may be absent (null).
// LinksManager::SetLins connects them.

namespace engine {
class Button;
}

namespace game {

class IViewButtonLinks {
public:
    virtual ~IViewButtonLinks() = default;

    virtual engine::Button* ConfidentialityPolicyButton() const = 0;
    virtual engine::Button* UserAgreementButton() const = 0;
    virtual engine::Button* ConsentPolicyButton() const = 0;
    virtual engine::Button* FaceBookButton() const = 0;
    virtual engine::Button* VKontakteButton() const = 0;
    virtual engine::Button* YouTubeButton() const = 0;
    virtual engine::Button* InstagramButton() const = 0;
};

} // namespace game
