/*
 * Keeps a process-wide pointer to the application constructed last, cleared only when that one is
 * destroyed.
 */
#include "engine/stage/application.h"

namespace eng {

namespace {
Application* registered = nullptr;
}

Application::Application() {
    registered = this;
}

Application::~Application() {
    if (registered == this) registered = nullptr;
}

Application* Application::instance() {
    return registered;
}

}  // namespace eng
