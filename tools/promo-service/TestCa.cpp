/*
 * Makes a throwaway P-256 authority and a loopback server certificate signed by it, all in memory
 * with OpenSSL. The constructor builds the authority first, since its certificate and key then
 * serve as issuer and signer for the server's, and last keeps the authority's certificate as PEM
 * text for clients to trust. A failed key, extension or signature throws std::runtime_error.
 */
#include "TestCa.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace promo_service {
namespace {

EVP_PKEY* makeKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("cannot make a key");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) throw std::runtime_error("cannot add an extension");
    X509_EXTENSION_free(ext);
}

X509* makeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* signer, bool ca) {
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Keeps the number positive in 16 bytes: a first byte of 0xFF becomes 0x7F, so DER needs no
    // extra leading zero.
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Nestorine test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // No issuer means self-signed: the certificate names itself.
    X509* issuerCert = issuer ? issuer : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
    // Must come before the authority identifier, which for a self-signed certificate is read back
    // from this one.
    addExtension(cert, issuerCert, NID_subject_key_identifier, "hash");
    addExtension(cert, issuerCert, NID_authority_key_identifier, "keyid:always");
    if (ca) {
        addExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, issuerCert, NID_key_usage, "critical,digitalSignature");
        addExtension(cert, issuerCert, NID_ext_key_usage, "serverAuth");
        // Clients that connect by IP address match it against the IP entry here.
        addExtension(cert, issuerCert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signed last, because the signature covers every field set above.
    if (!X509_sign(cert, signer, EVP_sha256())) throw std::runtime_error("cannot sign");
    return cert;
}

}  // namespace

TestCa::TestCa() {
    caKey_ = makeKey();
    caCert_ = makeCert(caKey_, "Nestorine test CA", nullptr, caKey_, true);
    serverKey_ = makeKey();
    serverCert_ = makeCert(serverKey_, "127.0.0.1", caCert_, caKey_, false);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, caCert_);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // The data still belongs to the BIO, so it is copied before the BIO is freed.
    caPem_.assign(data, static_cast<std::size_t>(n));
    BIO_free(bio);
}

TestCa::~TestCa() {
    X509_free(serverCert_);
    EVP_PKEY_free(serverKey_);
    X509_free(caCert_);
    EVP_PKEY_free(caKey_);
}

}  // namespace promo_service
