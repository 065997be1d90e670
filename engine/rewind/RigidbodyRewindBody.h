#pragma once
// Lets every recorder find the Rigidbody on its object: call once at start-up
// (built only when engine/physics is part of the build).
namespace engine {

void RegisterRigidbodyRewind();

}  // namespace engine
