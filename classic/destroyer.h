#pragma once
// A cargo box of the classic truck levels. `RemBox`, shared by every box in the process, counts the
// boxes left; it starts at 0 with the program and no scene switch resets it, only a box starting
// in a level of a band below:
//
//   "Level"      RemBox at start   lost at RemBox <=
//   1, 2         4                 3
//   3, 4         3                 2
//   5 to 10      6                 5
//   other        unchanged         never
//
// The first contact of a box with an object on layer 10 counts it: RemBox goes down by one, its new
// value is written to the debug log as a bare decimal, and the box goes 0.1 s later; later contacts
// of the same box count nothing. Every frame each box asks for the scene "GameOver" once RemBox
// has reached its band's limit. "Level" is read 10 times per box on start and on every frame,
// uncached, as the level set was built. Names kept as the game has always had them.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <cstdint>

class destroyer : public engine::Component {
public:
    static constexpr const char* kTypeName = "destroyer";

    static constexpr int kLostLayer = 10;
    static constexpr float kDestroyDelaySeconds = 0.1f;

    static inline std::int32_t RemBox = 0;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collider& other) override;

    bool IsCounted() const { return !onlyOnce; }

private:
    bool onlyOnce = true; // until this box is counted
};
