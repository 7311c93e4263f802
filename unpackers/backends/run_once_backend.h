// The skeleton of a backend whose headers are read by us and whose data a
// program decodes once, over the whole archive, into a private directory:
// the member list and its cursor, the password question, the checks for
// encrypted and incomplete members, the one decoding run on the first Read
// and the bad-CRC answer. A backend adds how a member is marked encrypted,
// the decoding run and where its file for a member lies.
#pragma once
#include <cstddef>
#include <string>

#include "unpackers/backends/tool_output.h"
#include "unpackers/backends/walked_members.h"
#include "unpackers/engine/backend.h"

namespace unpack {

// Archive has members (each with header and incomplete), damaged and error.
template <class Archive>
class RunOnceBackend : public Backend {
 public:
  using Entry = typename decltype(Archive::members)::value_type;
  using HeaderReader = bool (*)(const std::string& dosArchive, Archive& out, bool& cannotOpen);

  Status Open(const std::string& dosArchive, const std::string& password) override {
    archive_ = Archive();
    next_ = 0;
    ran_ = false;
    dosArchive_ = dosArchive;
    password_ = password;
    bool cannotOpen = false;
    if (!read_(dosArchive, archive_, cannotOpen)) {
      error_ = cannotOpen ? "cannot open" : noHeader_;
      return cannotOpen ? Status::kCannotOpen : Status::kNotArchive;
    }
    return Status::kOk;
  }

  Status Next(Member& m) override { return NextWalkedMember(archive_, next_, current_, m, error_); }

  void AllowPasswordQuestions(PasswordQuestion ask) override { ask_ = ask; }

  Status Read(DataSink& sink) override {
    if (!current_) return Status::kDamaged;
    if (!ran_) AskForPassword();
    if (Encrypted(*current_) && password_.empty()) return Status::kNeedPassword;
    if (current_->incomplete) {
      error_ = "the rest is in a volume that is missing";
      return Status::kDamaged;
    }
    if (!ran_) {
      ran_ = true;
      decoded_ = Decode();
    }
    if (!decoded_) return failure_;
    Status s = CopyOut(*current_, sink);
    if (s == Status::kDamaged) {
      error_ = "bad CRC";
      if (Encrypted(*current_)) return Status::kBadPassword;
    }
    return s;
  }

  std::string ErrorText() const override { return error_; }

 protected:
  RunOnceBackend(HeaderReader read, const char* noHeader) : read_(read), noHeader_(noHeader) {}

  virtual bool Encrypted(const Entry& m) const = 0;
  // The one run of the program into dir_ (made by it); false, with error_
  // set when there is something to say (and failure_ when the reason is not
  // an unsupported method), when nothing could be decoded.
  virtual bool Decode() = 0;
  // The member's file from dir_, checked, into the sink.
  virtual Status CopyOut(const Entry& m, DataSink& sink) = 0;

  Archive archive_;
  std::string dosArchive_, password_, error_;
  Status failure_ = Status::kUnsupported;
  PrivateDir dir_;

 private:
  // Without a password on the line, the user is asked once (on a terminal
  // only) before the data is decoded, when any member is encrypted.
  void AskForPassword() {
    if (!ask_ || !password_.empty()) return;
    for (const Entry& m : archive_.members)
      if (Encrypted(m)) {
        std::string answer;
        if (ask_(dosArchive_, answer)) password_ = answer;
        return;
      }
  }

  HeaderReader read_;
  const char* noHeader_;
  std::size_t next_ = 0;
  const Entry* current_ = nullptr;
  PasswordQuestion ask_ = nullptr;
  bool ran_ = false, decoded_ = false;
};

}  // namespace unpack
