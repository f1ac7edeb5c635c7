// A document sent to a CUPS queue as it is written: a PDF job whose name,
// copies, paper and orientation are set when it is made, its bytes streamed
// to the server page by page, and its state checked at the end so that a
// queue that refuses or loses the job is a failure, never a silent loss.
#pragma once

#include <string>

#include "drivers/render/output.h"

typedef struct _http_s http_t;

namespace cups_queues {

struct JobOptions {
    int copies = 1;
    std::string media;  // media keyword, "" for the queue's default
    bool landscape = false;
};

class JobOutput : public print_render::Output {
public:
    JobOutput() = default;
    ~JobOutput() override;
    JobOutput(const JobOutput&) = delete;
    JobOutput& operator=(const JobOutput&) = delete;

    // Makes the job `name` on `queue` and opens its document; answers false
    // (why() says why) when the server or the queue refuses.
    bool begin(const std::string& queue, const std::string& name, const JobOptions& options);
    bool write(const unsigned char* data, std::size_t size) override;
    // Closes the document and checks that the server kept the job; answers
    // success.
    bool finish();
    // Cancels the job (nothing is printed).
    void cancel();

    int job_id() const { return job_; }
    const std::string& why() const { return why_; }

private:
    void failed();

    http_t* http_ = nullptr;
    std::string queue_;
    int job_ = 0;
    bool document_open_ = false;
    std::string why_;
};

}  // namespace cups_queues
