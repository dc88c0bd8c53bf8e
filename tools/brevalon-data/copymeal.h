// brevalon-data copy-meal FROM_DATE FROM_SLOT TO_DATE TO_SLOT
#pragma once

#include "store/status.h"

#include <QDir>
#include <QStringList>

// Copies the entries of one meal to another through the meal store and
// prints "N entries copied."; a refusal is returned and nothing is written.
store::Status copyMealCommand(const QDir& dir, const QStringList& args);
