// The item pictures' side of the image host: the stored name of an uploaded picture, its address,
// the check of a picked file, and the three requests (upload, delete, fetch). GTK-free; every
// request ends on the main loop, at the latest after the time-out.
//
// The host takes multipart POSTs at <base>"__up_image.php" and serves the stored pictures at
// <base>"upload_client/"<database>"/"<stored name>. Its base address is a setting;
// VR_IMAGE_HOST_URL in the environment overrides it (the image stand-in of tests and the demo
// shop).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline std::string image_host_url;                 // base address, ending in "/"; "" = none set
inline unsigned waktu_habis_gambar_ms = 30000;     // a host that does not answer by then has failed
inline constexpr std::uintmax_t kMaksUkuranGambar = 10u * 1024 * 1024;

// The base address in use ("" when none is set), always ending in "/".
std::string alamat_image_host();

// The text after the last "." of a stored name; "" without one or when it ends in ".".
std::string getFileExtension(const std::string& nama);
// The extension of a picked file without the dot, in its own letter case ("" for none).
std::string ekstensi_file(const std::string& path);
// The stored name of a picture uploaded for item `kode` into `slot`: "00000012_2.JPG".
std::string nama_gambar(const std::string& kode, int slot, const std::string& path);
// The address of a stored picture; each path segment is percent-encoded.
std::string url_gambar(const std::string& base, const std::string& database, const std::string& nama,
                       long long timestamp_ms);
// Why a picked file cannot be uploaded ("" when it can): not one of the picture types offered,
// not a picture by its content, or larger than kMaksUkuranGambar.
std::string periksa_file_gambar(const std::string& path);
// The picture types offered in the picker.
const std::vector<std::string>& ekstensi_gambar();

struct HasilGambar {
  bool ok = false;        // the host answered 200 with "SUKSES"
  int status = 0;         // HTTP status; 0 without an answer
  std::string teks;       // the body, or why there is none
  bool terlalu_besar = false;  // the answer passed its bound; `teks` says so
  std::string pesan() const;  // what to show the user for a failure
};

// Sends the picked file of `slot` for item `kode` (fields "konekvia", "imei_hp", "usernya",
// "password", "kd_barang", "extension<slot>", then the file as "uploaded_file<slot>").
void uploadImage(const std::string& path, int slot, const std::string& kode,
                 std::function<void(const HasilGambar&)> done);
// Asks the host to delete the picture of `slot` of item `kode` with extension `ext`.
void hapusImage(const std::string& kode, int slot, const std::string& ext,
                std::function<void(const HasilGambar&)> done);
// Fetches a picture; `kemajuan` gets the loaded fraction while the size is known.
void ambil_gambar(const std::string& url, std::function<void(double)> kemajuan,
                  std::function<void(bool ok, const std::string& bytes)> done);
