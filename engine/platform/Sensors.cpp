/*
 * Keeps one gyroscope open through SDL's sensor subsystem and reads its rotation rate on request.
 * Open and Close work on two shared globals, so a repeated call to either changes nothing.
 */
#include "engine/platform/Sensors.hpp"

#include <SDL2/SDL.h>

#include "engine/core/Log.hpp"

namespace engine {
namespace {
SDL_Sensor* g_gyroscope = nullptr;
// Stays true even when no gyroscope was found, so Close still shuts down what Open started.
bool g_subsystem = false;
}  // namespace

void Sensors::Open() {
    if (g_subsystem) return;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;  // no sensor support: no gyroscope
    g_subsystem = true;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        // A gyroscope that fails to open is passed over and the search goes on.
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
        g_gyroscope = SDL_SensorOpen(i);
        if (g_gyroscope) {
            const char* name = SDL_SensorGetName(g_gyroscope);
            Log::Info(std::string("Gyroscope: ") + (name ? name : "unnamed sensor"));
            break;
        }
    }
}

void Sensors::Close() {
    if (g_gyroscope) SDL_SensorClose(g_gyroscope);
    g_gyroscope = nullptr;
    if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    g_subsystem = false;
}

bool Sensors::HasGyroscope() { return g_gyroscope != nullptr; }

Vector3 Sensors::GyroscopeRate() {
    if (!g_gyroscope) return Vector3(0.0f);
    // SDL refreshes sensors while it polls events.
    float data[3] = {0.0f, 0.0f, 0.0f};
    if (SDL_SensorGetData(g_gyroscope, data, 3) != 0) return Vector3(0.0f);
    return Vector3(data[0], data[1], data[2]);
}

}  // namespace engine
