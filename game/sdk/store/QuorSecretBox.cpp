/*
 * Seals and opens short texts under the secret key kept in the key file. Each call to Seal or Open
 * fetches the key through LoadOrCreateKey, which initialises libsodium first and then reads the
 * file or makes a new key; the object itself holds only the path. Seal builds nonce, tag and
 * cipher text in one buffer and encodes it. Open takes the same steps backwards and answers none
 * when the prefix, the encoding, the length or the tag does not hold.
 */
#include "game/sdk/store/QuorSecretBox.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "engine/core/Services.h"
#include "engine/io/Folders.h"
#include "game/sdk/core/SDKLog.h"

namespace QuorSDK {

namespace {

constexpr std::size_t kKeySize = crypto_secretbox_KEYBYTES;
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

// sodium_init answers 1 when the library is already initialised, so only a negative result is a
// failure and repeated calls are harmless.
void RequireSodium()
{
  if (sodium_init() < 0) {
    throw std::runtime_error("libsodium could not be initialised");
  }
}

[[noreturn]] void FailFile(const std::filesystem::path& file, std::string_view what)
{
  throw std::runtime_error("history key file " + file.string() + ": " + std::string(what) + ": " +
                           std::strerror(errno));
}

// Wipes the key copy on every path out of the function that holds it.
class KeyText {
public:
  explicit KeyText(std::string key) : key_(std::move(key)) {}
  ~KeyText() { sodium_memzero(key_.data(), key_.size()); }
  // Copying is deleted because a second copy of the key would need a wipe of its own.
  KeyText(const KeyText&) = delete;
  KeyText& operator=(const KeyText&) = delete;
  const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(key_.data()); }

private:
  std::string key_;
};

}  // namespace

QuorSecretBox::QuorSecretBox(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

QuorSecretBox QuorSecretBox::ForPersistentData()
{
  return QuorSecretBox(engine::Services::GetFolders().PersistentData() / kKeyFileName);
}

std::string QuorSecretBox::LoadOrCreateKey() const
{
  RequireSodium();
  std::error_code error;
  if (std::filesystem::exists(keyFile_, error)) {
    struct stat info {};
    // The mask 077 picks the rights of group and others: mode 0644 gives 044, so the file is set
    // back to 0600, while 0600 gives 0 and is left alone.
    if (::stat(keyFile_.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
      SDKLog::LogWarning("history key file readable by others; made owner-only: " + keyFile_.string());
      ::chmod(keyFile_.c_str(), S_IRUSR | S_IWUSR);
    }
    std::ifstream in(keyFile_, std::ios::binary);
    std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length is the only check made on the key here; a different key of the right length shows
    // up later, when Open's tag check fails.
    if (key.size() == kKeySize) {
      return key;
    }
    sodium_memzero(key.data(), key.size());
    base::Log::Warning("history key file damaged, set aside: " + keyFile_.string());
    // The name must be free before the new file is made, because O_EXCL below refuses an existing
    // one; if the rename fails, the file is removed instead.
    std::filesystem::rename(keyFile_, keyFile_.string() + ".corrupt", error);
    if (error) {
      std::filesystem::remove(keyFile_, error);
    }
  }
  std::filesystem::create_directories(keyFile_.parent_path(), error);
  std::string key(kKeySize, '\0');
  randombytes_buf(key.data(), key.size());
  // O_EXCL keeps an existing key from being overwritten, and the mode given at creation means
  // there is no moment with wider rights.
  const int fd = ::open(keyFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    sodium_memzero(key.data(), key.size());
    FailFile(keyFile_, "cannot be created");
  }
  // A short write counts as a failure, and the key is synced to disk before it is returned, so
  // that nothing is sealed under a key a crash could lose.
  const bool written =
      ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    sodium_memzero(key.data(), key.size());
    // A partly written file must not stay, or the next call would take it for a damaged key.
    std::filesystem::remove(keyFile_, error);
    FailFile(keyFile_, "cannot be written");
  }
  return key;
}

std::string QuorSecretBox::Seal(std::string_view plain) const
{
  const KeyText key(LoadOrCreateKey());
  // Layout: 24 bytes of nonce, 16 of tag, then the cipher text, as long as the plain text. An
  // 8-byte password gives 48 bytes, 64 base64 characters and, with the prefix, a sealed value of
  // 69.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  unsigned char* nonce = box.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                        key.Data());
  // The encoded length counts the closing NUL (65 for 48 bytes), so the text is cut back to its
  // real length after encoding.
  std::string text(sodium_base64_encoded_len(box.size(), kBase64), '\0');
  sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64);
  text.resize(std::strlen(text.c_str()));
  return std::string(kPrefix) + text;
}

std::optional<std::string> QuorSecretBox::Open(std::string_view sealed) const
{
  if (!IsSealed(sealed)) {
    return std::nullopt;
  }
  const std::string_view encoded = sealed.substr(kPrefix.size());
  // Decoded base64 is never longer than its text, so the encoded size is room enough.
  std::vector<unsigned char> box(encoded.size());
  std::size_t boxSize = 0;
  if (sodium_base642bin(box.data(), box.size(), encoded.data(), encoded.size(), nullptr, &boxSize, nullptr,
                        kBase64) != 0 ||
      boxSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return std::nullopt;
  }
  // The key is fetched only after the format checks, so a malformed value neither reads nor
  // creates the key file.
  const KeyText key(LoadOrCreateKey());
  const unsigned char* nonce = box.data();
  // The length check above keeps both subtractions from wrapping; a box of exactly 40 bytes holds
  // an empty plain text.
  const std::size_t cipherSize = boxSize - crypto_secretbox_NONCEBYTES;
  std::string plain(cipherSize - crypto_secretbox_MACBYTES, '\0');
  // The tag is verified before anything is decrypted, so a wrong key or a changed byte gives none,
  // not garbled text.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 nonce + crypto_secretbox_NONCEBYTES, cipherSize, nonce, key.Data()) != 0) {
    return std::nullopt;
  }
  return plain;
}

}  // namespace QuorSDK
