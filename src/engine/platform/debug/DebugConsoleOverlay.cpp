/*
 * Draws the debug console with Dear ImGui in an overlay pass and feeds SDL events to it. The
 * constructor registers two hooks, OnEvent for input and Draw for the picture. Draw does nothing
 * while the console is hidden and starts ImGui through EnsureImGui when it is first visible;
 * OnEvent passes events on only after that. Draw walks the containers, then their categories and
 * items, and DrawItem sends edits back through the container's SetValue or Invoke.
 */
#include "engine/platform/debug/DebugConsoleOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cctype>
#include <cstring>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/services/DebugConsole.h"

namespace engine::platform {

DebugConsoleOverlay::DebugConsoleOverlay() {
    _hooks.push_back(AddEventHook([this](const SDL_Event& event) { return OnEvent(event); }));
    _hooks.push_back(AddOverlayPass([this](const DrawContext& context) { Draw(context); }, kOverlayOrder));
}

DebugConsoleOverlay::~DebugConsoleOverlay() {
    // The hooks hold this object's pointer, so they go before anything else is torn down.
    for (int id : _hooks) RemoveHook(id);
    if (!_context) return;
    ImGui::SetCurrentContext(_context);
    if (_backendsReady) {
        // The GL objects die with their context; only release them while it is still there.
        if (SDL_GL_GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(_context);
}

// Puts spaces between the words of a name: "GodMode" gives "God Mode". A run of capitals stays
// together up to the one that starts a word, so "HPBar" gives "HP Bar".
std::string DebugConsoleOverlay::Label(const std::string& name) {
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The ctype functions take unsigned char values; passing a negative char would be
        // undefined.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool startsWord =
            i > 0 && std::isupper(c) &&
            (std::islower(static_cast<unsigned char>(name[i - 1])) ||
             (i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1])) &&
              std::isupper(static_cast<unsigned char>(name[i - 1]))));
        if (startsWord) label += ' ';
        label += name[i];
    }
    return label;
}

// Returns ImGui's claim on mouse or keyboard input, and false for other events. The capture flags
// are worked out in ImGui's NewFrame, so they reflect the last frame drawn.
bool DebugConsoleOverlay::OnEvent(const SDL_Event& event) {
    DebugConsole* console = DebugConsole::Find();
    if (!console || !console->IsVisible() || !_context || !_backendsReady) return false;
    ImGui::SetCurrentContext(_context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

// Needs a current window and GL context. A failed start is tried again at the next visible frame,
// reusing the ImGui context if it was already made.
bool DebugConsoleOverlay::EnsureImGui() {
    if (_backendsReady) return true;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext gl = SDL_GL_GetCurrentContext();
    if (!window || !gl) return false;
    if (!_context) {
        IMGUI_CHECKVERSION();
        _context = ImGui::CreateContext();
        ImGui::SetCurrentContext(_context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini beside the game
        io.LogFilename = nullptr;
        ImGui::StyleColorsDark();
    }
    ImGui::SetCurrentContext(_context);
    if (!ImGui_ImplSDL2_InitForOpenGL(window, gl)) {
        Log::Error("Debug console: the SDL back end of the UI toolkit failed to start");
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330")) {
        // Undone so that the next attempt can start the SDL back end afresh.
        ImGui_ImplSDL2_Shutdown();
        Log::Error("Debug console: the OpenGL back end of the UI toolkit failed to start");
        return false;
    }
    _backendsReady = true;
    return true;
}

void DebugConsoleOverlay::DrawItem(OptionsContainer& container, const OptionItem& item) {
    const std::string label = Label(item.name);
    // ImGui hides what follows "##" but counts it in the widget's identity, so items with the same
    // label in two containers stay apart.
    const std::string id = label + "##" + container.Name() + "/" + item.name;
    switch (item.kind) {
        case OptionKind::Action:
            if (ImGui::Button(id.c_str())) container.Invoke(item.name);
            return;
        case OptionKind::Bool: {
            bool value = item.getNumber && item.getNumber() != 0.0;
            if (ImGui::Checkbox(id.c_str(), &value)) container.SetValue(item.name, value ? "true" : "false");
            return;
        }
        case OptionKind::Int: {
            // The value is read anew each frame; ImGui itself holds the digits being typed until
            // they are accepted.
            int value = item.getNumber ? static_cast<int>(item.getNumber()) : 0;
            if (ImGui::InputInt(id.c_str(), &value, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue))
                container.SetValue(item.name, std::to_string(value));
            return;
        }
        case OptionKind::Float: {
            float value = item.getNumber ? static_cast<float>(item.getNumber()) : 0.0f;
            if (ImGui::InputFloat(id.c_str(), &value, 0.0f, 0.0f, "%.2f",
                                  ImGuiInputTextFlags_EnterReturnsTrue))
                container.SetValue(item.name, std::to_string(value));
            return;
        }
        case OptionKind::Text: {
            // The draft is kept by id across frames, since the buffer below lasts for one call.
            std::string& edit = _textEdits[id];
            if (!ImGui::IsItemActive() && edit.empty()) edit = container.ValueText(item.name);
            // At most 255 characters are copied, so the zero-filled last byte ends the string;
            // longer text is cut.
            char buffer[256] = {};
            std::strncpy(buffer, edit.c_str(), sizeof(buffer) - 1);
            if (ImGui::InputText(id.c_str(), buffer, sizeof(buffer), ImGuiInputTextFlags_EnterReturnsTrue)) {
                container.SetValue(item.name, buffer);
                edit.clear();
            } else {
                edit = buffer;
            }
            return;
        }
    }
}

void DebugConsoleOverlay::DrawContainer(OptionsContainer& container) {
    for (const std::string& category : container.Categories()) {
        if (!ImGui::CollapsingHeader((category + "##" + container.Name()).c_str(),
                                     ImGuiTreeNodeFlags_DefaultOpen))
            continue;
        // Reached only for an open header, so Indent and Unindent stay paired.
        ImGui::Indent();
        // Items can run game code that changes the container; walk a copy of the names.
        std::vector<std::string> names;
        for (const OptionItem& item : container.Items())
            if (item.category == category) names.push_back(item.name);
        // Looking each name up again skips an item that an earlier one's action removed.
        for (const std::string& name : names)
            if (const OptionItem* item = container.Find(name)) DrawItem(container, *item);
        ImGui::Unindent();
    }
}

void DebugConsoleOverlay::Draw(const DrawContext& context) {
    DebugConsole* console = DebugConsole::Find();
    if (!console || !console->IsVisible()) return;
    if (!EnsureImGui()) return;
    ImGui::SetCurrentContext(_context);
    // The back ends prepare the device objects, display size and time that ImGui's own NewFrame
    // relies on.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    bool open = true;
    ImGui::SetNextWindowPos(ImVec2(16, 16), ImGuiCond_FirstUseEver);
    // Sized to its items the first time it opens; the player may resize it after that.
    ImGui::SetNextWindowSize(ImVec2(380, 0), ImGuiCond_FirstUseEver);
    // A height of 720 allows 688, while 100 would give 68 and is raised to 120, so the maximum
    // never falls below the minimum.
    ImGui::SetNextWindowSizeConstraints(ImVec2(260, 120),
                                        ImVec2(10000, std::max(120.0f, context.height - 32.0f)));
    if (ImGui::Begin("Debug Console", &open)) {
        auto containers = console->Containers();  // an action may add or remove containers
        for (const auto& container : containers) {
            if (containers.size() > 1) ImGui::TextDisabled("%s", container->Name().c_str());
            DrawContainer(*container);
        }
        if (ImGui::CollapsingHeader("Log")) {
            ImGui::BeginChild("log", ImVec2(0, 180), true, ImGuiWindowFlags_HorizontalScrollbar);
            for (const LogLine& line : Log::Recent(60)) {
                const ImVec4 colour = line.level == LogLevel::Error     ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f)
                                      : line.level == LogLevel::Warning ? ImVec4(1.0f, 0.85f, 0.4f, 1.0f)
                                                                        : ImVec4(0.85f, 0.85f, 0.85f, 1.0f);
                // Passed through "%s" so a percent sign in a message is not read as a format.
                ImGui::TextColored(colour, "%s", Log::StripMarkup(line.message).c_str());
            }
            ImGui::SetScrollHereY(1.0f);
            ImGui::EndChild();
        }
        // The console's own keys, as the player bound them.
        std::string keys = "F1 or `";
        // Without a map or a Console action the default text above stays.
        if (const ActionMap* map = ActionMap::Current())
            if (const InputAction* action = map->Find(ActionMap::Console)) {
                keys = KeyCodeName(action->key);
                if (action->altKey != KeyCode::None)
                    keys += std::string(" or ") + KeyCodeName(action->altKey);
            }
        ImGui::TextDisabled("%s closes this console", keys.c_str());
    }
    // End is due even when Begin returned false for a collapsed window.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Begin clears open when the close button is clicked; hiding waits until the frame is
    // finished.
    if (!open) console->SetVisible(false);
}

}  // namespace engine::platform
