#pragma once
// Registers every obstacle, pickup, board and effect class under the full name block
// data and templates use, and the ring counter's settings.
namespace vantor::application::generation {

void RegisterHazardTypes();

}  // namespace vantor::application::generation
