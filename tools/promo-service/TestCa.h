#pragma once
#include <memory>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace promo_service {

// A certificate authority made at start, and a server certificate it signed for the
// loopback address. The client trusts the authority's PEM; verification stays on.
class TestCa {
  public:
    TestCa();
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    const std::string& caPem() const { return caPem_; }
    X509* serverCert() const { return serverCert_; }
    EVP_PKEY* serverKey() const { return serverKey_; }

  private:
    EVP_PKEY* caKey_ = nullptr;
    X509* caCert_ = nullptr;
    EVP_PKEY* serverKey_ = nullptr;
    X509* serverCert_ = nullptr;
    std::string caPem_;
};

}  // namespace promo_service
