/*
 * Turns hits into three kinds of screen feedback. Damage taken feeds _damage, which one
 * end-of-frame routine drains into the flash image's alpha. Numbers and arrows share one path:
 * TakeFromPool supplies an object, a list tracks it, a per-frame pass places it through
 * SetScreenPosition, and it goes back to the pool when its time is up. Numbers are placed in
 * LateUpdate and expire through a delayed action, while arrows are placed and timed in Update.
 * Both keep world positions, so they follow the camera but not a target that moves on.
 */
#include "game/hud/DamageViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/hud/FeedbackStyle.h"
#include "game/session/MatchHud.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(DamageViewUI)

namespace {

// These are starting stocks, not limits: TakeFromPool copies the template when the pool has
// nothing to give.
constexpr int kPrewarmedTexts = 6;
constexpr int kPrewarmedIndicators = 4;
constexpr glm::vec2 kTextSize{260.0f, 70.0f};
constexpr glm::vec2 kArrowSize{144.0f, 72.0f};
// Alpha starts at zero, so the full-screen picture stays invisible until SetFlashAlpha raises it.
constexpr glm::vec4 kFlashRed{1.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kArrowRed{1.0f, 0.16f, 0.1f, 0.92f};
constexpr glm::vec4 kNumberShadow{0.05f, 0.04f, 0.08f, 0.85f};

float Radians(float degrees) {
    return degrees * glm::pi<float>() / 180.0f;
}

float Degrees(float radians) {
    return radians * 180.0f / glm::pi<float>();
}

// A child placed by its centre from the view's centre.
engine::UiPlacement Floating(glm::vec2 size) {
    return engine::UiPlacement::Center(size);
}

} // namespace

// The flash image's own object becomes the view, and the templates and their copies are its
// children. The templates are complete and inactive before they are copied, so the copies start
// with both labels or the arrow picture in place.
DamageViewUI& DamageViewUI::Build(engine::Transform& parent) {
    engine::UiImage& flash = FeedbackStyle::Picture(parent, "DamageView", FeedbackStyle::kDamageFlash,
                                                    engine::UiPlacement::Fill(), kFlashRed, false);
    engine::GameObject& object = flash.GetGameObject();
    engine::Transform& root = object.GetTransform();

    // The number: bold, in the damage colour over a dark shadow, readable against the sky.
    engine::RectTransform& number =
        engine::UiFactory::MakeRect(root, "DamageTextTemplate", Floating(kTextSize));
    engine::Transform& numberRoot = number.GetGameObject().GetTransform();
    FeedbackStyle::Label(numberRoot, "Shadow", "-0", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {3.0f, -3.0f}, {0, 0}},
                         50.0f, kNumberShadow, engine::TextAnchor::MiddleCenter, true);
    FeedbackStyle::Label(numberRoot, "Text", "-0", engine::UiPlacement::Fill(), 50.0f,
                         FeedbackStyle::kDamageNumber, engine::TextAnchor::MiddleCenter, true);
    number.GetGameObject().SetActive(false);

    // The arrow: the HUD's arc with its head pointing up, tinted red.
    engine::UiImage& arrow =
        FeedbackStyle::Picture(root, "DamageDirectionIndicatorTemplate", FeedbackStyle::kDamageArrow,
                               Floating(kArrowSize), kArrowRed, false);
    arrow.GetGameObject().SetActive(false);

    DamageViewUI& view = object.AddComponent<DamageViewUI>();
    view.damageTextPrefab = number.GetGameObject().GetHandle();
    view.damageDirectionIndicatorPrefab = arrow.GetGameObject().GetHandle();
    view._image = flash.GetHandleAs<engine::UiImage>();

    // The templates themselves never enter the pool; they stay behind as originals for
    // TakeFromPool.
    PoolManager& pool = PoolManager::Instance();
    for (int i = 0; i < kPrewarmedTexts; ++i)
        if (engine::GameObject* copy = engine::Instantiate(number.GetGameObject(), &root).Get())
            pool.Pool(kDamageTextPool, *copy);
    for (int i = 0; i < kPrewarmedIndicators; ++i)
        if (engine::GameObject* copy = engine::Instantiate(arrow.GetGameObject(), &root).Get())
            pool.Pool(kIndicatorPool, *copy);
    return view;
}

void DamageViewUI::DeclareFields(engine::FieldVisitor& v) {
    v.Field("damageDirectionIndicatorPrefab", damageDirectionIndicatorPrefab);
    v.Field("damageTextPrefab", damageTextPrefab);
    v.Field("_multiply", _multiply);
    v.Field("transformOfAttacker", transformOfAttacker);
    v.Field("character", character);
}

void DamageViewUI::Start() {
    _damageDirectionIndicatorList.clear();
    _damageTextList.clear();
    _damageTextPosList.clear();
    // Build has already set _image. It is not a declared field, so a view made another way finds
    // the image on its own object here.
    if (!_image)
        if (auto* image = GetGameObject().GetComponent<engine::UiImage>())
            _image = image->GetHandleAs<engine::UiImage>();
}

// --- The flash -------------------------------------------------------------------------------------------

void DamageViewUI::GetDamage(float value) {
    // A hit taken while the view is hidden is dropped and does not add to a later flash.
    if (!GetGameObject().ActiveInHierarchy())
        return;
    _damage += value / 100.0f;
    // Stopping the old routine first keeps a single one draining _damage; two at once would fade
    // the flash twice as fast.
    _alphaColor.Stop();
    _alphaColor = engine::StartRoutine(*this, AlphaColor());
}

// Shows the full strength at the end of the first frame and fades from the next one on. A hit of
// 25 starts at 0.25 and, at 0.5 per second, is gone after about half a second.
engine::Routine DamageViewUI::AlphaColor() {
    bool first = true;
    while (true) {
        co_await engine::EndOfFrame();
        if (!first)
            _damage -= _multiply * engine::Time::Get().DeltaTime();
        first = false;
        // The strength is put back to exactly zero, so the next hit does not start from a small
        // negative remainder.
        if (_damage < 0.0f) {
            ResetDamage();
            co_return;
        }
        SetFlashAlpha(_damage);
    }
}

// Does not stop the routine: one still running takes _damage below zero on a later step and ends
// by itself.
void DamageViewUI::ResetDamage() {
    _damage = 0.0f;
    _alpha = 0;
    if (engine::UiImage* image = _image.Get())
        image->color = glm::vec4(1.0f, 0.0f, 0.0f, static_cast<float>(_alpha) / 255.0f);
}

void DamageViewUI::SetFlashAlpha(float alpha) {
    // Past 100 damage the flash stays full until it has faded below that.
    if (engine::UiImage* image = _image.Get())
        image->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

float DamageViewUI::FlashAlpha() const {
    const engine::UiImage* image = _image.Get();
    return image != nullptr ? image->color.a : 0.0f;
}

// --- Pooled pieces ---------------------------------------------------------------------------------------

float DamageViewUI::ScaleFactor() const {
    const auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

glm::vec2 DamageViewUI::ScreenSize() const {
    return engine::Canvas::ScreenSize();
}

// Converts in three steps: flip y, map into the view's local space, then measure from the centre
// of its rectangle. Does nothing if either object lacks a RectTransform.
void DamageViewUI::SetScreenPosition(engine::GameObject& object, glm::vec2 screenPixels) const {
    auto* rect = object.GetComponent<engine::RectTransform>();
    const auto* own = GetGameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr || own == nullptr)
        return;
    // Screen pixels run up from the bottom; window pixels down from the top.
    const glm::vec2 window(screenPixels.x, ScreenSize().y - screenPixels.y);
    // On a screen 1080 pixels high, y = 1000 from the bottom becomes 80 from the top.
    const glm::vec2 local = own->ScreenPointToLocal(window);
    // Children are anchored at the view's centre; the view's pivot may be elsewhere.
    const engine::UiRect r = own->Rect();
    // Both anchors must sit at the centre, because anchoredPosition is measured from them and the
    // offset below is taken from there.
    rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
    rect->anchoredPosition = local - r.Center();
}

// Returns an active object placed at the given screen pixels, or null when the pool has none and
// the template is gone or cannot be copied. Callers must handle null.
engine::GameObject* DamageViewUI::TakeFromPool(std::string_view pool,
                                               const engine::Handle<engine::GameObject>& prefab,
                                               glm::vec2 screenPixels) {
    engine::Transform& root = GetGameObject().GetTransform();
    engine::GameObject* object =
        PoolManager::Instance().Spawn(pool, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &root);
    if (object == nullptr) {
        engine::GameObject* original = prefab.Get();
        if (original == nullptr)
            return nullptr;
        object = engine::Instantiate(*original, &root).Get();
        if (object == nullptr)
            return nullptr;
        // The template is inactive, so a fresh copy has to be switched on here.
        object->SetActive(true);
    }
    engine::Transform& transform = object->GetTransform();
    // A reused arrow still has the turn from its last use, so the transform is reset before it is
    // placed.
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    transform.SetLocalScale(glm::vec3(1.0f));
    transform.SetAsLastSibling();
    SetScreenPosition(*object, screenPixels);
    return object;
}

// An explicit character wins; if that handle is empty or its object is gone, the match's character
// is used. The result can be null, and callers look it up again each time instead of keeping it.
const engine::Transform* DamageViewUI::LocalCharacter() const {
    if (const engine::GameObject* object = character.Get())
        return &object->GetTransform();
    MatchHud* hud = MatchHud::Current();
    const PlayerCharacterEntity* local = hud != nullptr ? hud->Character() : nullptr;
    return local != nullptr ? &local->GetGameObject().GetTransform() : nullptr;
}

// --- Damage numbers --------------------------------------------------------------------------------------

void DamageViewUI::ShowDamageOnPosition(glm::vec3 position, int damage) {
    // The number starts two screen heights up, for example at y = 2160 on a 1080 screen, and stays
    // out of sight until LateUpdate has projected its position.
    const glm::vec2 offScreen(0.0f, 2.0f * ScreenSize().y);
    engine::GameObject* object = TakeFromPool(kDamageTextPool, damageTextPrefab, offScreen);
    if (object == nullptr)
        return;
    // The number and its shadow.
    const std::string label = fmt::format("-{}", damage);
    // Passing true includes inactive children, so the number and its shadow get the same text.
    for (engine::Text* text : object->GetComponentsInChildren<engine::Text>(true))
        text->text = label;
    const engine::Handle<engine::GameObject> handle = object->GetHandle();
    _damageTextPosList[handle] = position;
    // The handle is listed once even if the same object comes round again; its position above is
    // simply overwritten.
    if (std::find(_damageTextList.begin(), _damageTextList.end(), handle) == _damageTextList.end())
        _damageTextList.push_back(handle);

    // The action may run after the view is destroyed, so it holds handles instead of pointers. The
    // number goes back to the pool either way, and the lists are touched only if the view still
    // exists.
    const auto self = GetHandleAs<DamageViewUI>();
    CoroutineActions::ExecuteAction(kDamageTextSeconds, [self, handle] {
        DamageViewUI* view = self.Get();
        if (engine::GameObject* number = handle.Get())
            PoolManager::Instance().Pool(kDamageTextPool, *number);
        if (view != nullptr) {
            std::erase(view->_damageTextList, handle);
            view->_damageTextPosList.erase(handle);
        }
    });
}

void DamageViewUI::LateUpdate() {
    // Numbers destroyed from outside are dropped before the loop.
    std::erase_if(_damageTextList, [](const engine::Handle<engine::GameObject>& h) { return !h; });
    const engine::Camera* camera = engine::Camera::Main();
    const glm::vec2 offScreen(0.0f, 2.0f * ScreenSize().y);
    for (const engine::Handle<engine::GameObject>& handle : _damageTextList) {
        engine::GameObject* number = handle.Get();
        const auto found = _damageTextPosList.find(handle);
        if (number == nullptr || found == _damageTextPosList.end())
            continue;
        bool shown = false;
        if (camera != nullptr) {
            const engine::Transform& eye = camera->GetGameObject().GetTransform();
            const glm::vec3 toTarget = found->second - eye.Position();
            const glm::vec3 forward = eye.Forward();
            const float length = glm::length(toTarget);
            // A target at the camera's own position has no direction; the check avoids dividing by
            // zero and leaves the number hidden.
            if (length > 1e-6f) {
                const float cosine = glm::dot(forward, toTarget) / (glm::length(forward) * length);
                shown = cosine > 0.0f; // the angle is below 90 degrees
            }
            // Projection only makes sense in front of the camera: a point behind it could
            // otherwise land on screen mirrored.
            if (shown) {
                const glm::vec3 screen = camera->WorldToScreenPoint(found->second);
                SetScreenPosition(*number, glm::vec2(screen.x, screen.y));
            }
        }
        if (!shown)
            SetScreenPosition(*number, offScreen);
    }
}

// --- Direction arrows ------------------------------------------------------------------------------------

float DamageViewUI::SignedAngle(glm::vec2 from, glm::vec2 to) {
    if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f)
        return 0.0f;
    const float cross = from.x * to.y - from.y * to.x;
    return Degrees(std::atan2(cross, glm::dot(from, to)));
}

// Finds a point on the screen's edge for the angle, then keeps only its direction from the centre,
// so the arrow sits on the circle. For 180 degrees on 1920 by 1080 the edge point is (960, 0), the
// direction is straight down, and the arrow lands at (960, 162), 378 pixels below the centre.
DamageViewUI::IndicatorPlacement DamageViewUI::PlaceIndicator(float a, glm::vec2 screen) {
    const float w = screen.x;
    const float h = screen.y;
    glm::vec2 v(std::sin(Radians(a)), std::cos(Radians(a)));
    v = glm::normalize(v);
    IndicatorPlacement out;
    // The side, top and bottom cases meet at the corners. At 45 degrees both the side and top
    // formulas give (0, h); at 135 the side and bottom ones give (0, 0).
    if (std::abs(v.x) > std::abs(v.y)) {
        out.edgePoint.x = v.x > 0.0f ? 0.0f : w;
        out.edgePoint.y = h + std::sin(Radians(-(std::abs(a) - 45.0f))) * h;
    } else if (v.y > 0.0f) {
        // Positive angles go left: 0 gives the middle of the top edge, 30 gives about 0.07 of the
        // width, and -45 gives the right corner.
        out.edgePoint.x = (std::sin(Radians(-2.0f * a)) + 1.0f) * w * 0.5f;
        out.edgePoint.y = h;
    } else {
        out.edgePoint.x = w * 0.5f + std::sin(Radians(2.0f * a)) * w * 0.5f;
        out.edgePoint.y = 0.0f;
    }
    const glm::vec2 centre(w * 0.5f, h * 0.5f);
    const glm::vec2 outward = out.edgePoint - centre;
    const glm::vec2 e = glm::length(outward) > 1e-6f ? glm::normalize(outward) : glm::vec2(0.0f, 1.0f);
    // This measures from the edge direction to up, so its negative is the turn that takes an
    // upright arrow to that direction.
    const float b = SignedAngle(e, glm::vec2(0.0f, 1.0f));
    out.rotation = -b;
    // The up vector turned by -b (counter-clockwise by -b degrees).
    const glm::vec2 turned(-std::sin(Radians(-b)), std::cos(Radians(-b)));
    out.position = centre + turned * kIndicatorRadius * h;
    return out;
}

// The direction runs from the character to the enemy, but the angle is taken against the camera's
// forward, so turning the camera moves the arrow. Without a character or camera the arrow stays
// where it was.
void DamageViewUI::ControllIndicator(engine::GameObject& indicator, glm::vec3 enemyPosition) {
    const engine::Transform* me = LocalCharacter();
    const engine::Camera* camera = engine::Camera::Main();
    if (me == nullptr || camera == nullptr)
        return;
    const glm::vec3 toEnemy = enemyPosition - me->Position();
    const glm::vec3 d = glm::length(toEnemy) > 1e-6f ? glm::normalize(toEnemy) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 forward = camera->GetGameObject().GetTransform().Forward();
    // Only x and z are used, so height differences do not affect the angle.
    const float a = SignedAngle(glm::vec2(forward.x, forward.z), glm::vec2(d.x, d.z));
    const IndicatorPlacement place = PlaceIndicator(a, ScreenSize());
    indicator.GetTransform().SetLocalRotation(
        glm::angleAxis(Radians(place.rotation), glm::vec3(0.0f, 0.0f, 1.0f)));
    SetScreenPosition(indicator, place.position);
}

void DamageViewUI::IndicateDamageDirection(glm::vec3 enemyPosition) {
    // Without a character or a camera there is no direction to show (and it would only sit at the
    // centre for a frame).
    if (LocalCharacter() == nullptr || engine::Camera::Main() == nullptr)
        return;
    engine::GameObject* object =
        TakeFromPool(kIndicatorPool, damageDirectionIndicatorPrefab, ScreenSize() * 0.5f);
    if (object == nullptr)
        return;
    // Placing it at once replaces the temporary centre position before the call returns.
    ControllIndicator(*object, enemyPosition);
    Indicator entry;
    entry.object = object->GetHandle();
    entry.enemyPosition = enemyPosition;
    entry.timer = kIndicatorSeconds;
    // Each hit gets its own entry and timer, even when several come from the same enemy.
    _damageDirectionIndicatorList.push_back(entry);
}

void DamageViewUI::AttackFromPosition() {
    if (const engine::GameObject* attacker = transformOfAttacker.Get())
        IndicateDamageDirection(attacker->GetTransform().Position());
}

void DamageViewUI::ReturnIndicator(engine::GameObject& indicator) {
    PoolManager::Instance().Pool(kIndicatorPool, indicator);
}

// Arrows are re-aimed at the stored enemy position while time remains. Losing the local character
// ends them all on the next pass, whatever their timers say.
void DamageViewUI::Update() {
    const float dt = engine::Time::Get().DeltaTime();
    const bool hasCharacter = LocalCharacter() != nullptr;
    for (std::size_t i = 0; i < _damageDirectionIndicatorList.size();) {
        Indicator& entry = _damageDirectionIndicatorList[i];
        engine::GameObject* object = entry.object.Get();
        if (object != nullptr && entry.timer > 0.0f && hasCharacter) {
            ControllIndicator(*object, entry.enemyPosition);
            entry.timer -= dt;
            ++i;
            continue;
        }
        // An arrow that is already inactive is not handed to the pool again; its entry is still
        // removed.
        if (object != nullptr && object->ActiveSelf())
            ReturnIndicator(*object);
        // The next entry moves into index i, so i is not advanced here.
        _damageDirectionIndicatorList.erase(_damageDirectionIndicatorList.begin() +
                                            static_cast<std::ptrdiff_t>(i));
    }
}

// Clearing the list after returning the arrows keeps Update from moving objects that now belong to
// the pool.
void DamageViewUI::DeactivateAllIndicators() {
    for (const Indicator& entry : _damageDirectionIndicatorList)
        if (engine::GameObject* object = entry.object.Get())
            ReturnIndicator(*object);
    _damageDirectionIndicatorList.clear();
}

// Leaves out entries whose object is gone, so the result can be shorter than the internal list.
std::vector<engine::GameObject*> DamageViewUI::Indicators() const {
    std::vector<engine::GameObject*> out;
    for (const Indicator& entry : _damageDirectionIndicatorList)
        if (engine::GameObject* object = entry.object.Get())
            out.push_back(object);
    return out;
}

} // namespace game
