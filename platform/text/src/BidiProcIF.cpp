/*
 * Numbers adapters from 1 as they are constructed, so that one at a reused address can be told
 * apart.
 */
#include "text/BidiProcIF.h"

#include <atomic>

namespace GyrText {

namespace {

std::atomic<std::uint64_t> s_adaptersMade{0};

} // namespace

BidiProcIF::BidiProcIF() : m_serial(s_adaptersMade.fetch_add(1, std::memory_order_relaxed) + 1) {}

BidiProcIF::~BidiProcIF() = default;

} // namespace GyrText
