/*
 * Describes a text by its byte count and SHA-256 digest, taken from a string in memory or from a
 * file read a piece at a time. Hashing wraps an OpenSSL EVP context: it is built once per digest,
 * fed the pieces in order and finished once. Every failing EVP step becomes std::runtime_error,
 * and the unique_ptr's deleter frees the context even when a step throws.
 */
#include "TandorReview/TextDigest.hpp"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace tandor {
namespace {

// SHA-256 over the pieces given to add, in order.
class Hashing {
  public:
    Hashing() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        // A null context means OpenSSL could not allocate one, so the digest is never started.
        if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) {
            throw std::runtime_error("Cannot start a SHA-256 digest");
        }
    }

    void add(std::string_view piece) {
        if (EVP_DigestUpdate(context_.get(), piece.data(), piece.size()) != 1) {
            throw std::runtime_error("Cannot compute a SHA-256 digest");
        }
    }

    std::array<unsigned char, 32> finish() {
        std::array<unsigned char, 32> digest{};
        if (EVP_DigestFinal_ex(context_.get(), digest.data(), nullptr) != 1) {
            throw std::runtime_error("Cannot compute a SHA-256 digest");
        }
        return digest;
    }

  private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

}  // namespace

TextDigest TextDigest::of(std::string_view text) {
    Hashing hashing;
    hashing.add(text);
    TextDigest digest;
    digest.size_ = text.size();
    digest.sha256_ = hashing.finish();
    return digest;
}

std::optional<TextDigest> TextDigest::ofFile(const std::string& path, LinkAtPath link) {
    Hashing hashing;
    TextDigest digest;
    const bool found = readInPieces(path, link, [&](std::string_view piece) {
        hashing.add(piece);
        // The size is summed piece by piece, so the file is never held in memory whole.
        digest.size_ += piece.size();
        return true;
    });
    // With no file there, the hash is dropped without being finished.
    if (!found) {
        return std::nullopt;
    }
    digest.sha256_ = hashing.finish();
    return digest;
}

std::optional<TextDigest> digestOf(const std::optional<std::string>& text) {
    return text ? std::optional(TextDigest::of(*text)) : std::nullopt;
}

}  // namespace tandor
