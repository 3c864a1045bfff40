/*
 * Makes, loads, saves and uses an Ed25519 signing key through libsodium. Generate and Load each
 * start the library, fill a Secret and hand it to the constructor; Sign, SignFile, PublicKey and
 * Save then work from that Secret. On disk the secret file keeps only the seed, as hexadecimal,
 * because the whole key pair can be derived from it again.
 */
#include "tools/publisher/SigningKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <span>

#include "content_formats/HexText.h"
#include "tools/publisher/AtomicFile.h"
#include "tools/publisher/PublishError.h"

namespace publisher {

namespace fs = std::filesystem;

namespace {

// The seed is 32 bytes, which makes 64 hexadecimal digits; the limit below is thus 66, enough for
// a two-byte line end.
constexpr std::size_t kSeedBytes = crypto_sign_SEEDBYTES;
// The seed in hexadecimal and a line end: a key file is never larger.
constexpr std::size_t kMaxKeyFileBytes = 2 * kSeedBytes + 2;

void StartSodium()
{
  // sodium_init may be called again: it returns 1 when the library is already running, and only a
  // negative result is a failure.
  if (sodium_init() < 0) {
    throw PublishError("libsodium cannot start (no source of randomness?)");
  }
}

std::string SystemReason() { return std::strerror(errno); }

// Closes a descriptor on every exit path.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor()
  {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

}  // namespace

// The secret key (seed and public key, as libsodium lays them out) in guarded memory.
struct SigningKey::Secret {
  explicit Secret(std::size_t size = crypto_sign_SECRETKEYBYTES)
      : bytes(static_cast<unsigned char*>(sodium_malloc(size)))
  {
    if (bytes == nullptr) {
      throw PublishError("cannot allocate guarded memory for the signing key");
    }
  }
  ~Secret() { sodium_free(bytes); }
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;

  unsigned char* bytes;
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
};

SigningKey::SigningKey(std::unique_ptr<Secret> secret) : secret_(std::move(secret)) {}
// The moves and the destructor are defined here because unique_ptr needs the complete Secret to
// delete it. A moved-from key holds no Secret and must not sign.
SigningKey::SigningKey(SigningKey&&) noexcept = default;
SigningKey& SigningKey::operator=(SigningKey&&) noexcept = default;
SigningKey::~SigningKey() = default;

SigningKey SigningKey::Generate()
{
  StartSodium();
  auto secret = std::make_unique<Secret>();
  crypto_sign_keypair(secret->publicKey.data(), secret->bytes);
  return SigningKey(std::move(secret));
}

SigningKey SigningKey::Load(const fs::path& file)
{
  StartSodium();
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.Get() < 0) {
    throw PublishError("cannot open the signing key " + file.string() + ": " + SystemReason());
  }
  struct stat info {};
  // Asks the open descriptor, not the path, so the checks apply to the very file that is read
  // below.
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    throw PublishError("the signing key " + file.string() + " is not a regular file");
  }
  // Any group or other bit is enough to refuse: 0640 and 0644 fail, 0600 and 0400 pass.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    throw PublishError("the signing key " + file.string() +
                       " may be read by others than its owner; make it mode 0600 (chmod 600)");
  }
  if (info.st_size <= 0 || static_cast<std::size_t>(info.st_size) > kMaxKeyFileBytes) {
    throw PublishError("the signing key " + file.string() + " is not a key file of lumo-publish keygen");
  }
  // The file's text and the seed live in guarded memory too, wiped when freed.
  auto text = std::make_unique<Secret>(kMaxKeyFileBytes);
  auto seed = std::make_unique<Secret>(kSeedBytes);
  char* buffer = reinterpret_cast<char*>(text->bytes);
  const ssize_t got = ::read(fd.Get(), buffer, kMaxKeyFileBytes);
  if (got <= 0 || !content::HexText::Decode(std::string_view(buffer, static_cast<std::size_t>(got)),
                                            std::span(seed->bytes, kSeedBytes))) {
    throw PublishError("the signing key " + file.string() + " is not a key file of lumo-publish keygen");
  }
  auto secret = std::make_unique<Secret>();
  // The derivation is deterministic: the same seed gives the same pair, so a loaded key keeps its
  // public key.
  crypto_sign_seed_keypair(secret->publicKey.data(), secret->bytes, seed->bytes);
  return SigningKey(std::move(secret));
}

void SigningKey::Save(const fs::path& folder) const
{
  AtomicFile::CreateFolder(folder);
  const fs::path secretFile = folder / std::string(kSecretFile);
  // Created 0600 and exclusively: the secret is never readable by others, not even between
  // a create and a chmod, and an existing key is never overwritten.
  Descriptor fd(::open(secretFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.Get() < 0) {
    throw PublishError("cannot create the signing key " + secretFile.string() + ": " + SystemReason());
  }
  // The seed is the first half of libsodium's secret key.
  std::string text = content::HexText::Encode(std::span(secret_->bytes, kSeedBytes)) + "\n";
  // A short write counts as failure, and fsync must succeed too before the key is taken as saved.
  const bool written = ::write(fd.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                       ::fsync(fd.Get()) == 0;
  // This string is in ordinary memory, so it is wiped by hand, and before the branch so that both
  // outcomes are covered.
  sodium_memzero(text.data(), text.size());
  if (!written) {
    // Taken before unlink, which can change errno. Without the unlink, a partial file would stay
    // and make the next Save fail on O_EXCL.
    const std::string reason = SystemReason();
    ::unlink(secretFile.c_str());
    throw PublishError("cannot write the signing key " + secretFile.string() + ": " + reason);
  }
  AtomicFile::WriteText(folder / std::string(kPublicFile), PublicKey().ToHex() + "\n");
}

std::string SigningKey::Sign(std::string_view message) const
{
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), secret_->bytes);
  return content::HexText::Encode(signature);
}

void SigningKey::SignFile(const fs::path& file) const
{
  // The signature covers the file as it is now; rewriting the file later calls for signing it
  // again.
  const std::string bytes = AtomicFile::ReadText(file);
  AtomicFile::WriteText(fs::path(content::ContentKey::SignatureName(file.string())), Sign(bytes) + "\n");
}

content::ContentKey SigningKey::PublicKey() const
{
  return *content::ContentKey::Parse(content::HexText::Encode(secret_->publicKey));
}

}  // namespace publisher
