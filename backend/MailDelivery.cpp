/*
 * Sends mails from the store's outbox through the transport and records each outcome in the store.
 * Deliver does the work for both paths: DeliverNow tries one given mail, while the background
 * thread runs DeliverDue, then sleeps for the poll interval or until Stop wakes it. Claims and
 * outcomes carry this instance's owner name.
 */
#include "backend/MailDelivery.h"

#include <unistd.h>

#include <random>

#include "backend/ServerLog.h"

namespace KorvanServer {
namespace {

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

MailDelivery::MailDelivery(SceneStore& store, MailTransport& transport, std::string owner,
                           DeliveryTiming timing, Clock clock)
    : store(store),
      transport(transport),
      owner(std::move(owner)),
      timing(timing),
      clock(clock ? std::move(clock) : Clock(SystemSeconds)) {}

MailDelivery::~MailDelivery() {
    // Destroying a std::thread that is still joinable would terminate the program.
    Stop();
}

std::string MailDelivery::InstanceName() {
    // The last byte stays zero, so a host name cut short is still terminated.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        host[0] = '\0';
    }
    std::random_device random;
    return std::string(host) + ":" + std::to_string(getpid()) + ":" + std::to_string(random());
}

int MailDelivery::RetryDelaySeconds(int attempts) const {
    long long delay = timing.firstRetrySeconds;
    // Doubles once per attempt after the first, up to the cap. With 60 and 300 seconds, attempts 1
    // to 4 wait 60, 120, 240 and 300.
    for (int i = 1; i < attempts && delay < timing.longestRetrySeconds; ++i) {
        delay *= 2;
    }
    return static_cast<int>(delay < timing.longestRetrySeconds ? delay
                                                               : timing.longestRetrySeconds);
}

int MailDelivery::Deliver(std::int64_t onlyMailID) {
    const std::int64_t now = clock();
    OutboxClaim claim{owner, now, timing.leaseSeconds, 16, onlyMailID};
    int delivered = 0;
    for (const OutboxMail& mail : store.ClaimMails(claim)) {
        const DeliveryResult result = transport.Deliver(mail);
        if (result) {
            if (const StoreResult marked = store.MarkDelivered(mail.id, owner, clock()); !marked) {
                ServerLog::Error("outbox: mail " + std::to_string(mail.id) + " of scene " +
                                 mail.sceneID + " went out but " + marked.error);
            }
            // Counted even when marking failed, because the mail has gone out.
            ++delivered;
            continue;
        }
        // Changes only the log wording; MarkFailed is called either way.
        const bool last = mail.attempts >= SceneStore::maximumDeliveryAttempts;
        ServerLog::Error("outbox: mail " + std::to_string(mail.id) + " of scene " + mail.sceneID +
                         (last ? " given up after " + std::to_string(mail.attempts) + " attempts: "
                               : " not delivered (attempt " + std::to_string(mail.attempts) +
                                     "), retried later: ") +
                         result.error);
        // The clock is read again because sending may have taken a while since the claim.
        if (const StoreResult marked = store.MarkFailed(mail.id, owner, result.error,
                                                        clock() + RetryDelaySeconds(mail.attempts));
            !marked) {
            ServerLog::Error("outbox: " + marked.error);
        }
    }
    return delivered;
}

bool MailDelivery::DeliverNow(std::int64_t mailID) {
    // Zero is what DeliverDue passes for a round not tied to one mail, so it must not get through
    // here.
    return mailID != 0 && Deliver(mailID) == 1;
}

int MailDelivery::DeliverDue() {
    int total = 0;
    // A batch at a time, so one instance does not hold hundreds of claims at once.
    for (int delivered = Deliver(0); delivered > 0; delivered = Deliver(0)) {
        total += delivered;
    }
    return total;
}

void MailDelivery::Start() {
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (loop.joinable()) {
        return;
    }
    stopping = false;
    loop = std::thread([this] { Loop(); });
}

void MailDelivery::Stop() {
    {
        // Without the lock, the notification could fall between the loop's test of the flag and
        // its sleep, and Stop would wait out the poll interval.
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (loop.joinable()) {
        loop.join();
    }
}

void MailDelivery::Loop() {
    while (!stopping) {
        // Runs without the mutex, so Stop can set the flag meanwhile, though its join still waits
        // for this round to finish.
        DeliverDue();
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait_for(lock, timing.pollInterval, [this] { return stopping.load(); });
    }
}

}  // namespace KorvanServer
