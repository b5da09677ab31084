/*
 * Makes two P-256 keys and two certificates in memory, then writes them out as PEM. Create first
 * builds the CA certificate, signed with its own key, and passes it as the issuer of the server
 * certificate, so a client that trusts the CA file can verify the server. MakeCert signs last,
 * because the signature covers everything set before it. The CA key is never written, so nothing
 * more can be signed with it once Create returns.
 */
#include "tests/support/TestCa.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace lumi::testing {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// The value is in OpenSSL's configuration syntax. The context carries issuer and subject because
// values such as "hash" and "keyid" are worked out from those certificates. X509_add_ext stores a
// copy, so the extension is freed on success too.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCa) {
  Cert cert(X509_new());
  if (!cert) return nullptr;
  // X.509 versions count from zero: 2 means version 3, which extensions require.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // Clears the top bit, so a first byte of 0xf3 becomes 0x73 and the serial stays positive in DER
  // without an extra leading byte.
  serial[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 24 * 3600);
  // Must come before the extensions, since the subject key identifier is a hash of this key.
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Lumi tests"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // Without an issuer the certificate names itself, which makes it self-signed; its subject has to
  // be filled in by now.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  // The CA needs this identifier as well: "keyid:always" on the server certificate copies it from
  // the issuer and fails if it is absent.
  bool ok = AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  if (isCa) {
    ok = ok && AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE") &&
         AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    ok = ok && AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
         AddExtension(cert.get(), signer, NID_key_usage,
                      "critical,digitalSignature,keyEncipherment") &&
         AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
         AddExtension(cert.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1") &&
         AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
  }
  // X509_sign returns the signature's length, so zero is its failure value.
  if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0) return nullptr;
  return cert;
}

bool WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  // A private key is readable by its owner only, from the moment the file exists.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, key ? 0600 : 0644);
  if (fd < 0) return false;
  FILE* f = fdopen(fd, "w");
  // Once fdopen succeeds, fclose also closes the descriptor; only when it fails must fd be closed
  // here.
  if (!f) {
    close(fd);
    return false;
  }
  bool ok = cert ? PEM_write_X509(f, cert) == 1
                 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // fclose comes first so that the file is closed even after a failed write; its result counts
  // because buffered data may be written only now.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

bool TestCa::Create(const std::string& folder, std::string& error) {
  Key caKey(EVP_EC_gen("P-256"));
  Key serverKey(EVP_EC_gen("P-256"));
  if (!caKey || !serverKey) {
    error = "cannot make EC keys";
    return false;
  }
  Cert ca = MakeCert(caKey.get(), "Lumi test CA", nullptr, caKey.get(), true);
  Cert server = ca ? MakeCert(serverKey.get(), "localhost", ca.get(), caKey.get(), false) : nullptr;
  if (!ca || !server) {
    error = "cannot make the certificates";
    return false;
  }
  _caFile = folder + "/ca.pem";
  _certFile = folder + "/server.pem";
  _keyFile = folder + "/server.key";
  if (!WritePem(_caFile, ca.get(), nullptr) || !WritePem(_certFile, server.get(), nullptr) ||
      !WritePem(_keyFile, nullptr, serverKey.get())) {
    error = "cannot write the PEM files into " + folder;
    return false;
  }
  return true;
}

}  // namespace lumi::testing
