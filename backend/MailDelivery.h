#pragma once
// Delivers the mails the store holds as pending: a save's own mail right after its commit, from
// the request's thread, and everything else (failed attempts, mails of an instance that died)
// from a loop of its own that polls the store. Failed attempts are retried with a doubling
// delay; a mail another instance holds is left to it until its claim runs out.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "backend/MailTransport.h"
#include "backend/SceneStore.h"

namespace KorvanServer {

struct DeliveryTiming {
    std::chrono::milliseconds pollInterval{1000};
    int leaseSeconds = 60;
    int firstRetrySeconds = 5;
    int longestRetrySeconds = 3600;
};

class MailDelivery {
public:
    using Clock = std::function<std::int64_t()>;  // Unix seconds

    MailDelivery(SceneStore& store, MailTransport& transport, std::string owner,
                 DeliveryTiming timing = {}, Clock clock = {});
    ~MailDelivery();
    MailDelivery(const MailDelivery&) = delete;
    MailDelivery& operator=(const MailDelivery&) = delete;

    // "<host>:<pid>:<random>": who claims mails, unique per process.
    [[nodiscard]] static std::string InstanceName();
    // The delay before attempt `attempts` + 1 after `attempts` failed ones.
    [[nodiscard]] int RetryDelaySeconds(int attempts) const;

    // Delivers one mail now if it is due and unclaimed; answers whether it went out.
    bool DeliverNow(std::int64_t mailID);
    // Delivers every due mail; answers how many went out.
    int DeliverDue();

    void Start();
    void Stop();

    [[nodiscard]] const std::string& Owner() const { return owner; }
    [[nodiscard]] const MailTransport& Transport() const { return transport; }

private:
    int Deliver(std::int64_t onlyMailID);
    void Loop();

    SceneStore& store;
    MailTransport& transport;
    std::string owner;
    DeliveryTiming timing;
    Clock clock;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::thread loop;
};

}  // namespace KorvanServer
