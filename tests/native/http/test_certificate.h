/*
 * Builds a P-256 key and a certificate signed with that same key, then keeps the certificate as
 * PEM text too, so a TLS server and its client can be set up without files. The fields and the
 * extension are filled in first and the signature comes last, because it covers them.
 */
#pragma once
// A self-signed certificate for 127.0.0.1 and localhost, made fresh for the test run.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zelvanor::testing {

struct TestCertificate {
  std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, X509_free};
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  std::string pem;  // the certificate, usable as a root bundle of one

  static TestCertificate make() {
    TestCertificate out;
    out.key.reset(EVP_EC_gen("P-256"));
    out.certificate.reset(X509_new());
    X509* cert = out.certificate.get();
    if (!out.key || !cert) throw std::runtime_error("test certificate: allocation failed");
    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago until an hour from now, so a handshake right after make does not
    // fall before the start.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, out.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients match the host they asked for against this list, so both names need an entry.
    X509_EXTENSION* san =
        X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    if (!san) throw std::runtime_error("test certificate: subjectAltName failed");
    // The certificate takes a copy, so the extension is still ours to free.
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    if (X509_sign(cert, out.key.get(), EVP_sha256()) == 0)
      throw std::runtime_error("test certificate: signing failed");

    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    // data points into the BIO's own buffer, so the text must be copied before BIO_free.
    const long length = BIO_get_mem_data(bio, &data);
    out.pem.assign(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return out;
  }
};

}  // namespace zelvanor::testing
