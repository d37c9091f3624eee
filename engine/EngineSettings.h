// What the engine is told at construction: where discovery broadcasts, how many units it keeps,
// how long a backup or restore may take, and the seams through which tests replace the clock and
// the starting of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "engine/ProgressWatch.h"
#include "shared/values/IpAddress.h"

struct CEngineSettings
{
    // The limited broadcast address and the units' discovery port.
    static constexpr std::uint32_t kDefaultDiscoveryAddress = 0xFFFFFFFFu;
    static constexpr std::uint16_t kDefaultDiscoveryPort = 16945;
    // Each unit holds a socket and a thread; the process has about 1024 file descriptors.
    static constexpr unsigned kMaxUnits = 512;
    // Characters of a thread name that the system keeps.
    static constexpr std::size_t kMaxThreadNameLength = 15;

    // Milliseconds on a monotonic clock.
    typedef std::function<std::int64_t()> TSteadySource;
    // Starts a thread named `name` ("EngineThread", "Discovery" or a unit's address) running `body`; throws
    // std::system_error when it cannot, as std::thread does.
    typedef std::function<std::thread(const std::string& name, std::function<void()> body)> TThreadStarter;

    // Where the identify datagram goes.
    CIpAddress discoveryTarget = CIpAddress(kDefaultDiscoveryAddress, kDefaultDiscoveryPort);
    // Units beyond this many are ignored; values above kMaxUnits count as kMaxUnits.
    unsigned maxUnits = kMaxUnits;
    // Time source of the identify period and of the unit expiry; empty: the steady clock.
    TSteadySource steadyMilliseconds;
    // Starter of the engine, discovery and unit transport threads; empty: std::thread.
    TThreadStarter startThread;
    // How long a backup or restore may make no progress, and take in all.
    CProgressLimits serviceLimits;

    // Reads the time source.
    std::int64_t GetSteadyMilliseconds() const;
    // Starts a thread through the starter, or a std::thread that takes the name (its first
    // kMaxThreadNameLength characters); throws std::system_error when it cannot.
    std::thread StartThread(const std::string& name, std::function<void()> body) const;
};
