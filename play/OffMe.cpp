/*
 * Times the switch-off in a routine started on activation; isAutoOff is read only then, so setting
 * it later does not stop a running wait.
 */
#include "play/OffMe.h"

#include "engine/scene/scene_object.h"

void OffMe::Describe(engine::TypeBuilder<OffMe>& t) {
    t.Field("isAutoOff", &OffMe::isAutoOff);
    t.Field("_time", &OffMe::_time);
    t.Operation("OffIt", &OffMe::OffIt);
}

void OffMe::OnEnable() {
    if (!isAutoOff) {
        StartRoutine(OffCor());
    }
}

void OffMe::OffIt() {
    Owner().SetActive(false);
}

engine::Routine OffMe::OffCor() {
    co_await engine::WaitForSeconds(_time);
    Owner().SetActive(false);
}
