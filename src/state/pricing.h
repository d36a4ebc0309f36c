#pragma once

#include <QString>

// The form of "день" that goes with `count`: "день" (1, 21, 101 …), "дня" (2–4, 22–24 …),
// "дней" (everything else, including 11–14).
QString dayWord(qint64 count);
