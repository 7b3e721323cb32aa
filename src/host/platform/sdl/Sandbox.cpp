/*
 * Builds a small scene in code that shows meshes, trails, particles, text and interface elements
 * together. BuildRenderSandbox makes the stage, four racers, a camera and the interface. The
 * racers stand still until the start button's onClick reaches SandboxStart::Begin, which sets
 * running on the walkers. From then on SandboxWalker moves them in Update, and SandboxFollow
 * places the camera in LateUpdate. The scenery is for looks: walkers set their positions directly
 * and nothing here tests for contact.
 */
#include "host/platform/sdl/Sandbox.h"

#include <cmath>
#include <string>

#include "host/anim/Animator.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/TrailRenderer.h"
#include "host/ui/Button.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/TextMesh.h"

namespace snowroll {
namespace {

// A racer walking down the track once the start button is pressed, its ball
// rolling and growing. The steered one turns with the finger's drag.
class SandboxWalker : public Behaviour {
    SNOWROLL_BEHAVIOUR(SandboxWalker)
public:
    float speed = 3;
    bool steered = false;
    bool running = false;
    Ref<GameObject> ball;
    Ref<GameObject> ballMesh;
    Ref<Animator> animator;

    void Update() override {
        if (Animator* a = animator.Get()) a->SetBool("Walk", running);
        if (!running) return;
        if (steered) Steer();
        transform().Translate(transform().forward() * (speed * Time::deltaTime()));
        // The ground is 14 wide, so holding x within 6 of the middle leaves 1 unit to its edge. z
        // has no limit.
        Vector3 at = transform().position();
        at.x = math::Clamp(at.x, -6.0f, 6.0f);
        transform().SetPosition(at);
        GameObject* holder = ball.Get();
        if (!holder) return;
        // Grows 0.05 a second: from the starting 1.1 it takes 28 seconds to reach the 2.5 limit.
        const float size = std::min(holder->transform().localScale().x + 0.05f * Time::deltaTime(), 2.5f);
        holder->transform().SetLocalScale(Vector3(size));
        // Size is taken as the diameter. Half of it as height keeps the ball on the ground, and
        // half added to 0.75 keeps its near side the same distance ahead. At 1.1 this is (0, 0.55,
        // 1.3), the position Racer starts with.
        holder->transform().SetLocalPosition({0, size * 0.5f, 0.75f + size * 0.5f});
        // Rolling without slipping: the angle is distance over radius. At speed 3, size 1.1 and a
        // frame of 1/60 second, 0.05 / 0.55 is 0.091 radians, about 5.2 degrees.
        if (GameObject* mesh = ballMesh.Get())
            mesh->transform().Rotate(Vector3(speed * Time::deltaTime() / (size * 0.5f) * math::Rad2Deg, 0, 0));
    }

private:
    // Dragging sideways from where the finger went down turns the racer up to 60 degrees.
    void Steer() {
        if (EventSystem::currentSelectedGameObject()) return;
        if (Input::GetMouseButtonDown()) downX_ = Input::mousePosition().x;
        float yaw = 0;
        if (Input::GetMouseButton()) {
            // Drag is a fraction of the screen's width, and the 1 guards against dividing by zero.
            // 108 pixels of 1080 give 0.1 * 240 = 24 degrees; a quarter of the width reaches the
            // limit of 60.
            const float drag = (Input::mousePosition().x - downX_) / std::max(Input::screenSize().x, 1.0f);
            yaw = math::Clamp(drag * 240, -60.0f, 60.0f);
        }
        // Without a press yaw is 0, so letting go turns the racer straight down the track.
        transform().SetRotation(math::Euler(0, yaw, 0));
    }

    float downX_ = 0;
};

// The start button's operation: every racer sets off and the button goes.
class SandboxStart : public Behaviour {
    SNOWROLL_BEHAVIOUR(SandboxStart)
public:
    Ref<GameObject> button;

    void Begin() {
        // Looks at root objects only, which is where Racer puts the walker.
        for (GameObject* root : World::Current()->Roots())
            if (auto* walker = root->GetComponent<SandboxWalker>()) walker->running = true;
        if (GameObject* b = button.Get()) b->SetActive(false);
    }
};
// Begin is registered by name because the button's onClick entry in BuildInterface refers to it as
// text. Rename them together.
SNOWROLL_REGISTER(SandboxStart, {}, {SNOWROLL_METHOD(SandboxStart, Begin)})

// The camera behind and above the player, easing after it.
class SandboxFollow : public Behaviour {
    SNOWROLL_BEHAVIOUR(SandboxFollow)
public:
    Ref<GameObject> target;

    // Runs after the walkers' Update, so it uses this frame's position. The offset is in world
    // axes, so the camera does not swing round when the player turns: a player at the origin puts
    // it at (0, 6.5, -7.5), looking at (0, 1, 3.5).
    void LateUpdate() override {
        GameObject* t = target.Get();
        if (!t) return;
        const Vector3 focus = t->transform().position() + Vector3(0, 1, 3.5f);
        transform().SetPosition(t->transform().position() + Vector3(0, 6.5f, -7.5f));
        transform().LookAt(focus);
    }
};

// Lava and water flow by sliding their pictures.
class SandboxFlow : public Behaviour {
    SNOWROLL_BEHAVIOUR(SandboxFlow)
public:
    // Texture offset per second; 0.2 moves the picture by 1 in 5 seconds.
    Vector2 velocity{0, 0.2f};

    void Update() override {
        auto* mesh = GetComponent<MeshRenderer>();
        if (!mesh) return;
        mesh->material.SetTextureOffset("_MainTex",
                                        mesh->material.GetTextureOffset("_MainTex") + velocity * Time::deltaTime());
    }
};

Material Paint(std::string name, Color color, Color emission = {0, 0, 0, 1}) {
    Material m;
    m.name = std::move(name);
    m.color = color;
    m.emissionColor = emission;
    return m;
}

MeshRenderer& Mesh(GameObject& object, MeshShape shape, Vector3 size, Material material) {
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.mesh = shape;
    mesh.size = size;
    mesh.material = std::move(material);
    return mesh;
}

GameObject& Prop(const char* name, MeshShape shape, Vector3 position, Vector3 size, Material material,
                 GameObject* parent = nullptr) {
    GameObject& object = GameObject::Create(name, parent);
    object.transform().SetLocalPosition(position);
    Mesh(object, shape, size, std::move(material));
    return object;
}

// Builds the object tree the walker drives. The holder takes the growth and position while its
// child mesh takes the spin, so the object with the trail does not roll. The walker is added last
// because it refers to the parts made before it. Only the tag "Player" makes a racer steered.
GameObject& Racer(const std::string& name, const std::string& tag, Color outfit, Vector3 at, float speed) {
    GameObject& root = GameObject::Create(name);
    root.SetTag(tag);
    root.transform().SetPosition(at);
    GameObject& characters = GameObject::Create("AllCharacters", &root);
    GameObject& character = GameObject::Create("Character", &characters);
    auto& animator = character.AddComponent<Animator>();
    animator.SetLayerWeight(1, 1);
    // 1.8 tall and centred at 0.9, so the feet are at the root's height.
    Mesh(character, MeshShape::Capsule, {0.5f, 1.8f, 0.5f}, Paint("Skin", outfit)).center = {0, 0.9f, 0};

    GameObject& holder = GameObject::Create("SnowBall", &root);
    holder.transform().SetLocalScale(Vector3(1.1f));
    holder.transform().SetLocalPosition({0, 0.55f, 1.3f});
    auto& trail = holder.AddComponent<TrailRenderer>();
    trail.time = 6;
    trail.color = {0.62f, 0.74f, 0.9f, 0.55f};
    GameObject& ballMesh = GameObject::Create("SnowBallMesh", &holder);
    Mesh(ballMesh, MeshShape::Sphere, Vector3(1), Paint("PackedSnow", {0.96f, 0.98f, 1, 1}));

    GameObject& tag3d = GameObject::Create("Name", &root);
    tag3d.transform().SetLocalPosition({0, 2.35f, 0});
    auto& label = tag3d.AddComponent<TextMesh>();
    label.text = name;
    label.color = outfit;

    auto& walker = root.AddComponent<SandboxWalker>();
    walker.speed = speed;
    walker.steered = tag == "Player";
    walker.animator = &animator;
    walker.ball = &holder;
    walker.ballMesh = &ballMesh;
    return root;
}

// Equal anchors pin the element to one point of its parent, and size is its own size. Anchors from
// 0 to 1 stretch it over the parent, and size is then added to the parent's: (0, 0) fills it
// exactly.
RectTransform& Element(const char* name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                       Vector2 size) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

void BuildStage() {
    const Material snow = Paint("Snow", {0.96f, 0.98f, 1, 1});
    // 1 thick and centred at -0.5, so its top is at y 0, the height the racers walk at. It runs
    // from z -10 to 110.
    Prop("Ground", MeshShape::Box, {0, -0.5f, 50}, {14, 1, 120}, snow);
    for (float side : {-1.0f, 1.0f}) {
        Prop("Rail", MeshShape::Box, {side * 7.3f, 0.4f, 50}, {0.6f, 0.8f, 120}, Paint("Ice", {0.7f, 0.85f, 1, 1}));
        for (int i = 0; i < 12; ++i) {
            const float z = static_cast<float>(i) * 10 - 4;
            GameObject& tree = GameObject::Create("Tree");
            tree.transform().SetPosition({side * 10.5f, 0, z + side * 2});
            Prop("Trunk", MeshShape::Cylinder, {0, 0.6f, 0}, {0.5f, 1.2f, 0.5f}, Paint("Bark", {0.45f, 0.3f, 0.2f, 1}),
                 &tree);
            Prop("Crown", MeshShape::Sphere, {0, 2.0f, 0}, {2.4f, 2.0f, 2.4f},
                 Paint("SnowTree", {0.85f, 0.95f, 0.9f, 1}), &tree);
            Prop("Top", MeshShape::Sphere, {0, 3.2f, 0}, {1.5f, 1.4f, 1.5f}, snow, &tree);
        }
    }
    // Lava's top is at -0.45 + 0.5 and water's at -0.3 + 0.35: both lie 0.05 above the ground, so
    // the surfaces do not share a depth and flicker.
    Prop("Lava", MeshShape::Box, {-3.5f, -0.45f, 26}, {6, 1, 6}, Paint("Lava", {1, 1, 1, 1}, {0.35f, 0.08f, 0, 1}))
        .AddComponent<SandboxFlow>();
    Prop("Water", MeshShape::Box, {3.5f, -0.3f, 26}, {6, 0.7f, 6}, Paint("Water", {0.6f, 0.85f, 1, 0.8f}))
        .AddComponent<SandboxFlow>()
        .velocity = {0.05f, 0.12f};
    Prop("Glass", MeshShape::Box, {0, 1.5f, 38}, {12, 3, 0.2f}, Paint("Glass", {0.6f, 0.9f, 1, 0.3f}));
    for (int i = 0; i < 6; ++i) {
        GameObject& coin = Prop("Coin", MeshShape::Cylinder, {-5 + static_cast<float>(i) * 2, 0.8f, 16},
                                {0.7f, 0.12f, 0.7f}, Paint("Gold", {1, 0.8f, 0.2f, 1}, {0.25f, 0.15f, 0, 1}));
        // A quarter turn about x puts the coin on its edge, with its flat face along the track.
        coin.transform().SetLocalEulerAngles({90, 0, 0});
    }
    const Color patches[] = {{0.95f, 0.3f, 0.35f, 1},
                             {0.98f, 0.65f, 0.2f, 1},
                             {0.98f, 0.9f, 0.25f, 1},
                             {0.35f, 0.85f, 0.4f, 1},
                             {0.3f, 0.6f, 0.98f, 1}};
    // Each patch is 4 long and 4 from the next, so they join into one strip from z 68 to 88, 0.01
    // above the ground.
    for (int i = 0; i < 5; ++i)
        Prop("Patch", MeshShape::Plane, {0, 0.01f, 70 + static_cast<float>(i) * 4}, {14, 1, 4},
             Paint("Patch", patches[i]));
    Prop("Pad", MeshShape::Cylinder, {4, 0.05f, 10}, {2.2f, 0.1f, 2.2f},
         Paint("Pad", {0.3f, 0.9f, 1, 1}, {0, 0.2f, 0.3f, 1}));
    Prop("Pillar", MeshShape::Capsule, {-5.5f, 1, 44}, {1, 2, 1}, Paint("Ice", {0.8f, 0.9f, 1, 1}));

    GameObject& burst = GameObject::Create("SnowBurst");
    burst.transform().SetPosition({4, 0.5f, 10});
    auto& snowBurst = burst.AddComponent<ParticleSystem>();
    snowBurst.loop = true;
    snowBurst.playOnAwake = true;
    GameObject& party = GameObject::Create("Confetti");
    party.transform().SetPosition({0, 1, 72});
    auto& confetti = party.AddComponent<ParticleSystem>();
    confetti.look = ParticleLook::Confetti;
    confetti.loop = true;
    confetti.playOnAwake = true;
}

// The level, progress, timer and gold shown are samples that nothing here updates; the start
// button is the one part that acts.
void BuildInterface() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    auto& level = Element("LevelLabel", canvas.transform().gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -150}, {600, 110});
    auto& levelText = level.gameObject().AddComponent<Text>();
    levelText.text = "LEVEL 1";
    levelText.fontSize = 72;
    levelText.color = {0.15f, 0.25f, 0.45f, 1};

    auto& bar = Element("Progress", canvas, {0.5f, 1}, {0.5f, 1}, {0, -250}, {640, 36});
    bar.gameObject().AddComponent<Image>().color = {1, 1, 1, 0.6f};
    // Stretched over the bar, then cut to its fill amount: 0.35 of 640 shows 224.
    auto& fill = Element("Fill", bar.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& fillImage = fill.gameObject().AddComponent<Image>();
    fillImage.color = {0.3f, 0.65f, 1, 1};
    fillImage.fillMethod = FillMethod::Horizontal;
    fillImage.fillAmount = 0.35f;

    auto& start = Element("StartButton", canvas, {0.5f, 0}, {0.5f, 0}, {0, 260}, {620, 150});
    auto& image = start.gameObject().AddComponent<Image>();
    image.sprite = "Button";
    image.color = {1, 0.55f, 0.2f, 1};
    // The behaviour sits on the canvas, not on the button, because Begin switches the button off.
    canvas.AddComponent<SandboxStart>().button = &start.gameObject();
    start.gameObject().AddComponent<Button>().onClick.push_back({&canvas, "SandboxStart", "Begin", ""});
    auto& label =
        Element("Label", start.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject().AddComponent<Text>();
    label.text = "TAP TO START";
    label.fontSize = 60;
    label.color = {1, 1, 1, 1};

    auto& timer = Element("Timer", canvas, {0, 1}, {0, 1}, {130, -150}, {120, 120});
    auto& ring = timer.gameObject().AddComponent<Image>();
    ring.sprite = "Circle";
    ring.color = {0.2f, 0.55f, 1, 0.9f};
    ring.fillMethod = FillMethod::Radial360;
    ring.fillAmount = 0.7f;
    // 84 across on a ring of 120, so a band of 18 stays visible around it.
    auto& face = Element("Face", timer.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84});
    auto& faceImage = face.gameObject().AddComponent<Image>();
    faceImage.sprite = "Circle";
    faceImage.color = {1, 1, 1, 0.95f};
    auto& seconds = face.gameObject().AddComponent<Text>();
    seconds.text = "21";
    seconds.fontSize = 44;
    seconds.color = {0.15f, 0.25f, 0.45f, 1};

    auto& coins = Element("Gold", canvas, {1, 1}, {1, 1}, {-170, -150}, {260, 90});
    coins.gameObject().AddComponent<Image>().color = {0, 0, 0, 0.25f};
    auto& coinIcon = Element("Icon", coins.gameObject(), {0, 0.5f}, {0, 0.5f}, {45, 0}, {64, 64});
    auto& icon = coinIcon.gameObject().AddComponent<Image>();
    icon.sprite = "Circle";
    icon.color = {1, 0.8f, 0.2f, 1};
    auto& amount =
        Element("Amount", coins.gameObject(), {0, 0}, {1, 1}, {40, 0}, {-80, 0}).gameObject().AddComponent<Text>();
    amount.text = "1250";
    amount.fontSize = 52;
    amount.color = {1, 1, 1, 1};
}

}  // namespace

// The scene is made active first, because the GameObject::Create calls name no scene. The player
// is built before the camera, which needs it as its target.
void BuildRenderSandbox(World& world) {
    world.SetActiveScene(&world.CreateScene("RenderSandbox"));
    BuildStage();
    GameObject& player = Racer("Player", "Player", {0.92f, 0.22f, 0.3f, 1}, {0, 0, 0}, 3);
    Racer("Blue", "AI", {0.2f, 0.45f, 0.95f, 1}, {-3, 0, 3.5f}, 3.1f);
    Racer("Green", "AI", {0.25f, 0.78f, 0.3f, 1}, {3, 0, 2.5f}, 3.05f);
    Racer("Yellow", "AI", {0.98f, 0.8f, 0.15f, 1}, {-0.5f, 0, 8}, 2.95f);

    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>().fieldOfView = 55;
    camera.AddComponent<SandboxFollow>().target = &player;
    // Called by hand so that the camera is in place before the first frame.
    camera.GetComponent<SandboxFollow>()->LateUpdate();
    BuildInterface();
}

}  // namespace snowroll
