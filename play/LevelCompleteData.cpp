/*
 * Logs one fixed line on each enable and does nothing else.
 */
#include "play/LevelCompleteData.h"

#include "engine/log/log.h"

void LevelCompleteData::OnEnable() {
    Logger().Info("Game Analytics Complete ");
}
