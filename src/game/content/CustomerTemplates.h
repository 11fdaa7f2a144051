#pragma once
#include <string>
#include <vector>

#include "game/content/CharacterDressing.h"

namespace engine {
class Engine;
}

namespace game {

// One look customers come in: its template and the figure it dresses.
struct CustomerTemplateInfo {
    const char* templateName;
    CharacterLook look;
};

const std::vector<CustomerTemplateInfo>& CustomerTemplates();
std::vector<std::string> CustomerTemplateNames();
// The icon key of a customer template's portrait.
std::string CustomerPortraitKey(const std::string& templateName);

// Registers the customer templates: the character with its agent, body, rig and look, the cash and
// card it pays with, its payment and tray points, and the journey's behaviour set.
void RegisterCustomerTemplates(engine::Engine& engine);
// Asks for each template's portrait (a windowed renderer draws them; headless nothing does).
void RequestCustomerPortraits(engine::Engine& engine);

}  // namespace game
