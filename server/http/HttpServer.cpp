#include "server/http/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "server/ServerLog.h"

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kListenId = 0;
constexpr std::uint64_t kWakeId = ~std::uint64_t{0};
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kFileChunk = 256 * 1024;
// A refused request's client may still be sending its body: it is read and dropped for this
// long after the refusal, so that the refusal is not lost to a reset.
constexpr std::chrono::milliseconds kLinger{1000};
constexpr std::chrono::milliseconds kSweepInterval{100};
constexpr int kAcceptBatch = 64;
constexpr rlim_t kReservedDescriptors = 128;

const char* Reason(int status)
{
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

std::string PeerAddress(const sockaddr_storage& address)
{
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  return text;
}

std::runtime_error SystemError(const std::string& what)
{
  return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

// Replies made on other threads, waiting for the loop. Shared with every Responder, so a
// responder called after the server stopped finds it closed and does nothing.
struct HttpServer::Outbox {
  std::mutex mutex;
  bool open = true;
  int wakeFd = -1;
  std::vector<std::pair<std::uint64_t, HttpResponse>> replies;

  void Put(std::uint64_t id, HttpResponse response)
  {
    std::lock_guard lock(mutex);
    if (!open) {
      return;
    }
    const bool wasEmpty = replies.empty();
    replies.emplace_back(id, std::move(response));
    if (wasEmpty) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
    }
  }
};

struct HttpServer::Connection {
  enum class Phase { kReading, kProcessing, kWriting, kLingering };

  Connection(std::uint64_t connectionId, int descriptor, std::string address, HttpRequestParser::Limits limits)
      : id(connectionId), fd(descriptor), peer(std::move(address)), parser(limits)
  {
  }

  std::uint64_t id;
  int fd;
  std::string peer;
  HttpRequestParser parser;
  Phase phase = Phase::kReading;
  Clock::time_point deadline;
  bool requestStarted = false;
  bool keepAlive = false;
  // The client shut its sending side: answer, then close.
  bool peerClosed = false;
  bool head = false;
  std::string out;
  std::size_t outSent = 0;
  std::shared_ptr<HttpResponse::FileRange> file;
  std::uint64_t fileSent = 0;
  std::uint32_t events = 0;
  bool registered = false;
};

HttpServer::HttpServer(Options options, Handler handler)
    : options_(std::move(options)), handler_(std::move(handler)), outbox_(std::make_shared<Outbox>())
{
}

HttpServer::~HttpServer()
{
  Stop();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
  }
}

int HttpServer::Bind()
{
  // Every connection is a descriptor: take all the process may have, and keep a few back
  // for the database, the log and the files being sent.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
    if (files.rlim_cur < files.rlim_max) {
      files.rlim_cur = files.rlim_max;
      ::setrlimit(RLIMIT_NOFILE, &files);
      ::getrlimit(RLIMIT_NOFILE, &files);
    }
    const rlim_t usable = files.rlim_cur > kReservedDescriptors ? files.rlim_cur - kReservedDescriptors : 1;
    if (usable < options_.maxConnections) {
      ServerLog::Warning("at most " + std::to_string(usable) + " connections: the process may open " +
                         std::to_string(files.rlim_cur) + " descriptors");
      options_.maxConnections = static_cast<std::size_t>(usable);
    }
  }
  // A port past 65535 would wrap (70000 listens on 4464) while the server hands out 70000.
  if (options_.port < 0 || options_.port > 65535) {
    throw std::invalid_argument("port " + std::to_string(options_.port) + " is not between 1 and 65535");
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
  if (inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1) {
    throw std::runtime_error("not an IPv4 address to listen on: " + options_.host);
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) {
    throw SystemError("cannot make a socket");
  }
  const int on = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw SystemError("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  }
  // A burst of logins arrives faster than the loop accepts; the kernel caps it at somaxconn.
  if (::listen(listenFd_, options_.backlog) != 0) {
    throw SystemError("cannot listen");
  }
  socklen_t length = sizeof address;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  return port_;
}

void HttpServer::Start()
{
  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epollFd_ < 0 || wakeFd_ < 0) {
    throw SystemError("cannot start the HTTP loop");
  }
  outbox_->wakeFd = wakeFd_;
  epoll_event listen{EPOLLIN, {.u64 = kListenId}};
  epoll_event wake{EPOLLIN, {.u64 = kWakeId}};
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &listen);
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake);
  workers_ = std::make_unique<WorkerPool>("http worker", options_.workers, options_.queueLimit);
  loop_ = std::thread([this] { Loop(); });
}

void HttpServer::Stop()
{
  if (!loop_.joinable()) {
    return;
  }
  // The loop stops accepting, answers what is in flight (until the drain time is up) and
  // ends; replies made after that are dropped.
  draining_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
  loop_.join();
  {
    std::lock_guard lock(outbox_->mutex);
    outbox_->open = false;
  }
  workers_->Stop();
  for (auto& [id, connection] : connections_) {
    ::close(connection->fd);
  }
  connections_.clear();
  perAddress_.clear();
  ::close(epollFd_);
  ::close(wakeFd_);
  epollFd_ = wakeFd_ = -1;
}

void HttpServer::Loop()
{
  // sendfile() has no MSG_NOSIGNAL: a write into a connection the peer has reset raises
  // SIGPIPE, whose default ends the process. Blocked on this thread, the only one that
  // writes to connections, the write fails with EPIPE and only that connection ends.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  std::vector<epoll_event> events(256);
  auto nextSweep = Clock::now() + kSweepInterval;
  Clock::time_point drainEnd;
  while (!stopping_) {
    if (draining_ && drainEnd == Clock::time_point()) {
      drainEnd = Clock::now() + options_.drainTimeout;
      BeginDrain();
    }
    if (draining_ && (!InFlight() || Clock::now() >= drainEnd)) {
      stopping_ = true;
      break;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - Clock::now()).count();
    const int count = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()),
                                   static_cast<int>(std::max<long long>(wait, 0)));
    for (int i = 0; i < count && !stopping_; ++i) {
      const std::uint64_t id = events[static_cast<std::size_t>(i)].data.u64;
      const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
      if (id == kListenId) {
        Accept();
        continue;
      }
      if (id == kWakeId) {
        std::uint64_t drained = 0;
        [[maybe_unused]] const auto got = ::read(wakeFd_, &drained, sizeof drained);
        DeliverReplies();
        continue;
      }
      const auto found = connections_.find(id);
      if (found == connections_.end()) {
        continue;
      }
      Connection& connection = *found->second;
      if ((what & (EPOLLERR | EPOLLHUP)) != 0) {
        // Reset, or shut both ways: nothing more can be read or written.
        Close(id);
        continue;
      }
      if ((what & EPOLLOUT) != 0) {
        OnWritable(connection);
      } else if ((what & (EPOLLIN | EPOLLRDHUP)) != 0) {
        OnReadable(connection);
      }
    }
    if (Clock::now() >= nextSweep) {
      Sweep();
      nextSweep = Clock::now() + kSweepInterval;
    }
  }
}

void HttpServer::Accept()
{
  // A burst of connections is taken in batches, so that the replies and requests of the
  // connections already open are served in between (the socket stays readable until the
  // backlog is empty).
  for (int accepted = 0; accepted < kAcceptBatch; ++accepted) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE) {
        // Out of descriptors: stop accepting until the sweep has closed some.
        ServerLog::Warning("out of file descriptors: not accepting for a moment");
        ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
        listening_ = false;
      }
      return;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::string peer = PeerAddress(address);
    const std::uint64_t id = nextId_++;
    auto connection = std::make_unique<Connection>(id, fd, peer, options_.limits);
    connection->deadline = Clock::now() + options_.requestTimeout;
    Connection& added = *connection;
    connections_.emplace(id, std::move(connection));
    std::size_t& fromPeer = perAddress_[peer];
    ++fromPeer;
    Watch(added, EPOLLIN | EPOLLRDHUP);
    if (connections_.size() > options_.maxConnections ||
        (options_.maxPerAddress != 0 && fromPeer > options_.maxPerAddress)) {
      Refuse(added, 503);
    }
  }
}

void HttpServer::Watch(Connection& connection, std::uint32_t events)
{
  if (connection.registered && connection.events == events) {
    return;
  }
  epoll_event event{events, {.u64 = connection.id}};
  ::epoll_ctl(epollFd_, connection.registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, connection.fd, &event);
  connection.registered = true;
  connection.events = events;
}

void HttpServer::OnReadable(Connection& connection)
{
  char buffer[kReadChunk];
  for (;;) {
    const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
    if (got == 0 && (connection.phase == Connection::Phase::kProcessing ||
                     connection.phase == Connection::Phase::kWriting)) {
      // The client shut its sending side after its request (as HTTP/1.0 clients may): it
      // still reads, so it gets its reply, and then the connection ends.
      connection.peerClosed = true;
      connection.keepAlive = false;
      Watch(connection, connection.phase == Connection::Phase::kWriting ? std::uint32_t{EPOLLOUT} : 0u);
      return;
    }
    if (got == 0) {
      Close(connection.id);
      return;
    }
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        break;
      }
      Close(connection.id);
      return;
    }
    if (connection.phase == Connection::Phase::kLingering) {
      continue;  // the refused request's body, read only so that the refusal arrives
    }
    if (!connection.requestStarted) {
      // The whole request must arrive within requestTimeout of its first byte: a client that
      // trickles a header line every few seconds is cut off all the same.
      connection.requestStarted = true;
      connection.deadline = Clock::now() + options_.requestTimeout;
    }
    connection.parser.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    if (connection.parser.GetState() != HttpRequestParser::State::kNeedMore) {
      break;
    }
    if (connection.parser.TakeContinue()) {
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      const auto sent = ::send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
      if (sent != static_cast<ssize_t>(kContinue.size())) {
        // Nothing else is on its way out yet, so this only fails with a connection that is
        // gone or stuck; half a line would spoil the reply.
        Close(connection.id);
        return;
      }
    }
  }
  if (connection.phase != Connection::Phase::kReading) {
    return;
  }
  switch (connection.parser.GetState()) {
    case HttpRequestParser::State::kNeedMore:
      return;
    case HttpRequestParser::State::kFailed:
      ServerLog::Info("refused a request from " + connection.peer + " with " +
                      std::to_string(connection.parser.FailureStatus()) + ": " + connection.parser.FailureReason());
      Refuse(connection, connection.parser.FailureStatus());
      return;
    case HttpRequestParser::State::kComplete:
      Dispatch(connection);
      return;
  }
}

void HttpServer::Dispatch(Connection& connection)
{
  HttpRequest request = connection.parser.Take();
  request.peer = connection.peer;
  connection.keepAlive = request.keepAlive;
  connection.head = request.method == "HEAD";
  connection.phase = Connection::Phase::kProcessing;
  // Nothing more is read until the reply is out; a pipelined request waits in the parser.
  Watch(connection, connection.peerClosed ? 0u : std::uint32_t{EPOLLRDHUP});
  const std::uint64_t id = connection.id;
  std::weak_ptr<Outbox> outbox = outbox_;
  Responder respond = [outbox, id](HttpResponse response) {
    if (const auto box = outbox.lock()) {
      box->Put(id, std::move(response));
    }
  };
  auto task = [this, request = std::move(request), respond]() mutable {
    try {
      handler_(std::move(request), respond);
    } catch (const std::exception& failure) {
      ServerLog::Error(std::string("request handler failed: ") + failure.what());
      respond(options_.refusal(500));
    }
  };
  if (!workers_->Post(std::move(task))) {
    StartReply(connection, options_.refusal(503));
  }
}

void HttpServer::DeliverReplies()
{
  std::vector<std::pair<std::uint64_t, HttpResponse>> replies;
  {
    std::lock_guard lock(outbox_->mutex);
    replies.swap(outbox_->replies);
  }
  for (auto& [id, response] : replies) {
    const auto found = connections_.find(id);
    if (found != connections_.end() && found->second->phase == Connection::Phase::kProcessing) {
      StartReply(*found->second, std::move(response));
    }
  }
}

void HttpServer::Refuse(Connection& connection, int status)
{
  HttpResponse response = options_.refusal(status);
  response.close = true;
  connection.keepAlive = false;
  connection.phase = Connection::Phase::kProcessing;
  StartReply(connection, std::move(response));
}

void HttpServer::StartReply(Connection& connection, HttpResponse response)
{
  connection.keepAlive = connection.keepAlive && !response.close && !draining_;
  connection.out = Serialize(response, connection.keepAlive, connection.head);
  connection.outSent = 0;
  connection.file = connection.head ? nullptr : response.file;
  connection.fileSent = 0;
  connection.phase = Connection::Phase::kWriting;
  connection.deadline = Clock::now() + options_.writeTimeout;
  OnWritable(connection);
}

void HttpServer::OnWritable(Connection& connection)
{
  if (connection.phase != Connection::Phase::kWriting) {
    Watch(connection, EPOLLIN | EPOLLRDHUP);
    return;
  }
  while (connection.outSent < connection.out.size()) {
    const ssize_t sent = ::send(connection.fd, connection.out.data() + connection.outSent,
                                connection.out.size() - connection.outSent, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        Watch(connection, connection.peerClosed ? EPOLLOUT : EPOLLOUT | EPOLLRDHUP);
        return;
      }
      Close(connection.id);
      return;
    }
    connection.outSent += static_cast<std::size_t>(sent);
    connection.deadline = Clock::now() + options_.writeTimeout;
  }
  while (connection.file && connection.fileSent < connection.file->length) {
    off_t offset = static_cast<off_t>(connection.file->offset + connection.fileSent);
    const std::uint64_t left = connection.file->length - connection.fileSent;
    const ssize_t sent =
        ::sendfile(connection.fd, connection.file->fd, &offset, static_cast<std::size_t>(std::min<std::uint64_t>(left, kFileChunk)));
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      Watch(connection, connection.peerClosed ? EPOLLOUT : EPOLLOUT | EPOLLRDHUP);
      return;
    }
    if (sent <= 0) {
      // The file shrank under us (a publication in progress) or the peer went: the reply
      // cannot be finished, so the connection ends and the client sees a short body.
      Close(connection.id);
      return;
    }
    connection.fileSent += static_cast<std::uint64_t>(sent);
    connection.deadline = Clock::now() + options_.writeTimeout;
  }
  FinishReply(connection);
}

void HttpServer::FinishReply(Connection& connection)
{
  connection.out.clear();
  connection.file.reset();
  if (connection.peerClosed) {
    Close(connection.id);
    return;
  }
  if (!connection.keepAlive && draining_) {
    Close(connection.id);
    return;
  }
  if (!connection.keepAlive) {
    ::shutdown(connection.fd, SHUT_WR);
    connection.phase = Connection::Phase::kLingering;
    connection.deadline = Clock::now() + kLinger;
    Watch(connection, EPOLLIN | EPOLLRDHUP);
    return;
  }
  connection.phase = Connection::Phase::kReading;
  connection.requestStarted = connection.parser.Started();
  connection.deadline = Clock::now() + (connection.requestStarted ? options_.requestTimeout : options_.keepAliveTimeout);
  Watch(connection, EPOLLIN | EPOLLRDHUP);
  switch (connection.parser.GetState()) {
    case HttpRequestParser::State::kComplete:
      Dispatch(connection);
      break;
    case HttpRequestParser::State::kFailed:
      Refuse(connection, connection.parser.FailureStatus());
      break;
    case HttpRequestParser::State::kNeedMore:
      break;
  }
}

void HttpServer::Close(std::uint64_t id)
{
  const auto found = connections_.find(id);
  if (found == connections_.end()) {
    return;
  }
  Connection& connection = *found->second;
  ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, connection.fd, nullptr);
  ::close(connection.fd);
  const auto peer = perAddress_.find(connection.peer);
  if (peer != perAddress_.end() && --peer->second == 0) {
    perAddress_.erase(peer);
  }
  // A reply still being made for it is dropped when it arrives (no such id any more).
  connections_.erase(found);
  if (!listening_ && !draining_) {
    epoll_event listen{EPOLLIN, {.u64 = kListenId}};
    if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &listen) == 0) {
      listening_ = true;
    }
  }
}

void HttpServer::BeginDrain()
{
  // New connections are refused at once (a load balancer sends them to another process).
  ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
  ::close(listenFd_);
  listenFd_ = -1;
  listening_ = false;
  std::vector<std::uint64_t> idle;
  for (const auto& [id, connection] : connections_) {
    if (connection->phase == Connection::Phase::kReading || connection->phase == Connection::Phase::kLingering) {
      idle.push_back(id);
    }
  }
  // A request not yet whole was not accepted: its client sends it again elsewhere.
  for (const std::uint64_t id : idle) {
    Close(id);
  }
}

bool HttpServer::InFlight() const
{
  return std::any_of(connections_.begin(), connections_.end(), [](const auto& entry) {
    return entry.second->phase == Connection::Phase::kProcessing || entry.second->phase == Connection::Phase::kWriting;
  });
}

void HttpServer::Sweep()
{
  const auto now = Clock::now();
  std::vector<std::uint64_t> expired;
  for (const auto& [id, connection] : connections_) {
    if (connection->phase != Connection::Phase::kProcessing && connection->deadline <= now) {
      expired.push_back(id);
    }
  }
  for (const std::uint64_t id : expired) {
    Close(id);
  }
}

std::string HttpServer::Serialize(const HttpResponse& response, bool keepAlive, bool head)
{
  const std::uint64_t length = response.file ? response.file->length : response.body.size();
  std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
  if (!response.contentType.empty()) {
    text += "Content-Type: " + response.contentType + "\r\n";
  }
  text += "Content-Length: " + std::to_string(length) + "\r\n";
  text += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  for (const auto& [name, value] : response.headers) {
    text += name + ": " + value + "\r\n";
  }
  text += "\r\n";
  if (!head && !response.file) {
    text += response.body;
  }
  return text;
}

}  // namespace server
