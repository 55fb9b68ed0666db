#include "resource_server/http/http_transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#include "common/processors.h"
#include "resource_server/http/connection.h"
#include "resource_server/http/listener.h"
#include "resource_server/http/transport_shared.h"
#include "resource_server/http/worker.h"
#include "resource_server/window_texts.h"

namespace microdepot {
namespace {

using transport::Listener;
using transport::SharedState;
using transport::SteadyMs;
using transport::Worker;

// Descriptors kept free beside the connections: log files, image libraries, the spare.
constexpr std::size_t kReservedDescriptors = 64;
// A request thread that fails this often within the window is stopped rather than restarted.
constexpr int kThreadFailuresToStop = 3;
constexpr std::int64_t kThreadFailureWindowMs = 60'000;

// The processor of each request thread, or none. A process confined to some of the machine's
// processors (taskset, a cpuset) with one request thread for each keeps every thread on its own:
// a saturated thread that the scheduler moves meets another on its new processor, and both
// threads' connections wait a time slice. A process on all processors leaves them free, since
// other programs share those.
std::vector<int> ProcessorPerThread(std::vector<int> allowed, int threads)
{
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (static_cast<int>(allowed.size()) != threads || online <= 0 || static_cast<long>(allowed.size()) >= online)
        allowed.clear();
    return allowed;
}

// Every connection holds a descriptor: the service may use as many as the system allows the
// process, not only the lower default share; the connection cap stays below that.
std::size_t ConnectionCap(std::size_t wanted)
{
    rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur == RLIM_INFINITY)
        return wanted;
    const std::size_t usable =
        files.rlim_cur > kReservedDescriptors ? static_cast<std::size_t>(files.rlim_cur) - kReservedDescriptors : 1;
    return std::min(wanted, usable);
}

// The address to bind, without its port; false when the text is no address.
bool BindAddress(const std::string& text, sockaddr_storage& address, socklen_t& length)
{
    address = {};
    if (auto* v4 = reinterpret_cast<sockaddr_in*>(&address); ::inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        length = sizeof(sockaddr_in);
        return true;
    }
    if (auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        ::inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

void SetPort(sockaddr_storage& address, std::uint16_t port)
{
    if (address.ss_family == AF_INET)
        reinterpret_cast<sockaddr_in&>(address).sin_port = htons(port);
    else
        reinterpret_cast<sockaddr_in6&>(address).sin6_port = htons(port);
}

} // namespace

struct THttpTransport::Impl {
    SharedState Shared;
    std::mutex Lock; // Start and Stop
    bool Running = false;
    std::vector<std::unique_ptr<Worker>> Workers;
    std::unique_ptr<Listener> Listeners;
    std::vector<std::thread> Threads;

    // A request thread's body. No exception leaves it: a loop that throws has its connections
    // closed (their state is unknown) and runs again, unless it keeps failing; then it stops.
    void RunThread(Worker& worker, std::size_t number, int cpu)
    {
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set);
        }
        int failures = 0;
        std::int64_t firstFailureMs = 0;
        for (;;) {
            std::string what;
            try {
                worker.Run();
                return;
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
                what = "?";
            }
            const std::string thread = std::to_string(number);
            Shared.Report(texts::Fill(texts::Fill(texts::kLogRequestThreadFailed, "%d", thread), "%s", what));
            worker.DropConnections();
            const std::int64_t now = SteadyMs();
            if (failures == 0 || now - firstFailureMs > kThreadFailureWindowMs) {
                failures = 0;
                firstFailureMs = now;
            }
            if (++failures >= kThreadFailuresToStop) {
                Shared.Report(texts::Fill(texts::kLogRequestThreadStopped, "%d", thread));
                worker.GiveUp();
                Listeners->OnWorkerGivenUp(worker);
                return;
            }
        }
    }

    void StopLocked()
    {
        if (!Running)
            return;
        for (auto& worker : Workers)
            worker->RequestStop();
        for (auto& thread : Threads)
            thread.join();
        Threads.clear();
        if (Listeners)
            Listeners->Close();
        Listeners.reset();
        Workers.clear();
        Shared.Connections.Clear();
        Running = false;
    }
};

THttpTransport::THttpTransport(THttpTransportOptions options, THttpHandler handler, TBandwidthLimiter* limiter)
    : impl_(std::make_unique<Impl>())
{
    impl_->Shared.Options = std::move(options);
    impl_->Shared.Handler = std::move(handler);
    impl_->Shared.Limiter = limiter;
}

THttpTransport::~THttpTransport()
{
    Stop();
}

std::vector<TPortBinding> THttpTransport::Start(const std::vector<std::uint16_t>& ports)
{
    std::lock_guard lock(impl_->Lock);
    impl_->StopLocked();
    auto& impl = *impl_;
    auto& shared = impl.Shared;
    shared.MaxConnections = ConnectionCap(shared.Options.Limits.MaxConnections);
    // From here on Stop cleans up whatever exists, so a failure half-way (a thread the system
    // would not create) stops the threads already running before the error goes on.
    impl.Running = true;
    try {
        const std::vector<int> allowed = common::AllowedProcessors();
        int threads = shared.Options.Threads;
        if (threads <= 0) {
            threads = !allowed.empty() ? static_cast<int>(allowed.size())
                                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        }
        const auto& limits = shared.Options.Limits;
        const auto shortest =
            std::min({limits.FirstRequestTimeout, limits.ReadTimeout, limits.WriteTimeout, transport::kDrainTime});
        const auto sweep = std::clamp(shortest / 8, std::chrono::milliseconds(10), std::chrono::milliseconds(250));
        for (int i = 0; i < threads; ++i)
            impl.Workers.push_back(std::make_unique<Worker>(shared, sweep));
        impl.Listeners = std::make_unique<Listener>(shared, impl.Workers);

        std::vector<TPortBinding> result;
        sockaddr_storage address {};
        socklen_t length = 0;
        const bool addressOk = BindAddress(shared.Options.BindAddress, address, length);
        for (const std::uint16_t port : ports) {
            TPortBinding binding;
            binding.RequestedPort = port;
            if (!addressOk) {
                binding.Error = "invalid address: " + shared.Options.BindAddress;
            } else {
                SetPort(address, port);
                binding.BoundPort = impl.Listeners->Listen(address, length, binding.Error);
                binding.Bound = binding.BoundPort != 0;
            }
            result.push_back(binding);
        }

        const std::vector<int> processors = ProcessorPerThread(allowed, threads);
        for (std::size_t i = 0; i < impl.Workers.size(); ++i) {
            const int cpu = i < processors.size() ? processors[i] : -1;
            impl.Threads.emplace_back([&impl, w = impl.Workers[i].get(), i, cpu] { impl.RunThread(*w, i + 1, cpu); });
        }
        return result;
    } catch (...) {
        impl.StopLocked();
        throw;
    }
}

void THttpTransport::Stop()
{
    std::lock_guard lock(impl_->Lock);
    impl_->StopLocked();
}

bool THttpTransport::Started() const
{
    std::lock_guard lock(impl_->Lock);
    return impl_->Running;
}

std::size_t THttpTransport::OpenConnections() const
{
    return impl_->Shared.Connections.Total();
}

std::uint64_t THttpTransport::Refused(TRefusal kind) const
{
    return impl_->Shared.Refused[static_cast<std::size_t>(kind)].load(std::memory_order_relaxed);
}

} // namespace microdepot
