#pragma once
// The end of a classic truck level: the truck (tag "Player") driving into this trigger volume with
// its cargo completes the level. The truck is stopped and no longer answers the driver; the level
// after it is unlocked in both classic menus ("Level" + (n + 1) is the level list's flag of level
// n + 1, "Level" + n the level grid's flag of its slot n + 1); its stars are stored under "FS" + n
// (3 within `parSeconds` of the level's start, 2 within 1.5 times that, else 1; a better rating
// already stored is kept); and `delaySeconds` later the level-complete scene "LevelComplete" is
// shown. Only the first entry counts. n is "Level", the level played: outside 1 to 24 nothing is
// stored, but the level still completes.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class FinishLine : public engine::Component {
public:
    static constexpr const char* kTypeName = "FinishLine";
    static void Describe(engine::TypeBuilder<FinishLine>& t) {
        t.Field("parSeconds", &FinishLine::parSeconds);
        t.Field("delaySeconds", &FinishLine::delaySeconds);
        t.Field("completeScene", &FinishLine::completeScene);
    }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool IsFinished() const { return m_finished; }

    float parSeconds = 60.0f;  // game seconds from the level's start for three stars
    float delaySeconds = 1.0f; // from crossing the line to the complete screen
    std::string completeScene = "LevelComplete";

private:
    engine::Routine CompleteCor();

    double m_startedAt = 0.0;
    bool m_finished = false;
};
