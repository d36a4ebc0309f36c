#pragma once

#include "state/app_state.h"

// The state's private steps, for tests.
struct AppStateProbe {
    static void markHintSeen(AppState &state) { state._markHintSeen(); }
    static void setPaymentPeriod(AppState &state, std::chrono::milliseconds period) { state.m_paymentPeriod = period; }
};
