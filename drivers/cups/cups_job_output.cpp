/*
 * Streams a PDF document into a CUPS job over a connection of its own: begin connects, creates the
 * job with its options and opens the document, write forwards bytes, and finish closes the
 * document and then asks the server for the job's state. Each failure stores a reason in why_ and
 * sets EIO on the Output. document_open_ gates write and finish, and cancel closes the streaming
 * connection before cancelling on the default one.
 */
#include "drivers/cups/cups_job_output.h"

#include <cups/cups.h>

#include <cerrno>

namespace cups_queues {

namespace {

// The state of job `id`, or 0 when the server does not answer.
int job_state(http_t* http, int id) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[64];
    snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    // cupsDoRequest frees the request itself, so only the response is deleted here.
    ipp_t* response = cupsDoRequest(http, request, "/");
    int state = 0;
    if (response) {
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
            state = ippGetInteger(a, 0);
        }
        ippDelete(response);
    }
    return state;
}

}  // namespace

JobOutput::~JobOutput() {
    // A job still receiving its document is cancelled rather than left open on the server.
    if (job_ && document_open_) cancel();
    if (http_) httpClose(http_);
}

void JobOutput::failed() {
    why_ = cupsLastErrorString() ? cupsLastErrorString() : "the print server failed";
    fail(EIO);
}

bool JobOutput::begin(const std::string& queue, const std::string& name,
                      const JobOptions& options) {
    queue_ = queue;
    // A connection of its own: the job's document is streamed on it.
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                         nullptr);
    if (!http_) {
        failed();
        return false;
    }
    cups_option_t* list = nullptr;
    int count = 0;
    count = cupsAddIntegerOption("copies", options.copies, count, &list);
    if (!options.media.empty()) count = cupsAddOption("media", options.media.c_str(), count, &list);
    count = cupsAddIntegerOption("orientation-requested",
                                 options.landscape ? IPP_ORIENT_LANDSCAPE : IPP_ORIENT_PORTRAIT,
                                 count, &list);
    job_ = cupsCreateJob(http_, queue.c_str(), name.c_str(), count, list);
    cupsFreeOptions(count, list);
    // cupsCreateJob answers 0 on failure; job_ is kept at 0 so that cancel and the destructor do
    // nothing for it.
    if (job_ <= 0) {
        job_ = 0;
        failed();
        return false;
    }
    if (cupsStartDocument(http_, queue.c_str(), job_, name.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        failed();
        // The job exists but has no document, so it is cancelled rather than left waiting in the
        // queue.
        cancel();
        return false;
    }
    document_open_ = true;
    return true;
}

bool JobOutput::write(const unsigned char* data, std::size_t size) {
    if (!document_open_ || error()) return false;
    if (cupsWriteRequestData(http_, reinterpret_cast<const char*>(data), size) !=
        HTTP_STATUS_CONTINUE) {
        failed();
        return false;
    }
    return true;
}

bool JobOutput::finish() {
    if (!document_open_ || error()) return false;
    // Cleared first: the document counts as closed whatever follows, so the destructor no longer
    // cancels this job.
    document_open_ = false;
    // Statuses up to IPP_STATUS_OK_CONFLICTING are the successful ones; anything above is an
    // error.
    if (cupsFinishDocument(http_, queue_.c_str()) > IPP_STATUS_OK_CONFLICTING) {
        failed();
        cancel();
        return false;
    }
    // Kept, printing or printed; a job the server stopped or dropped is lost.
    int state = job_state(http_, job_);
    if (state == 0 || state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_CANCELED ||
        state == IPP_JSTATE_ABORTED) {
        why_ = state == 0 ? "the print server did not answer" : "the print server stopped the job";
        fail(EIO);
        // Only a stopped job is cancelled; a canceled or aborted one is already over on the
        // server.
        if (state == IPP_JSTATE_STOPPED) cancel();
        return false;
    }
    return true;
}

void JobOutput::cancel() {
    if (!job_) return;
    document_open_ = false;
    // The streaming connection may be in the middle of a request: ask on a new one.
    if (http_) {
        httpClose(http_);
        http_ = nullptr;
    }
    // CUPS_HTTP_DEFAULT lets CUPS use its default connection, since the streaming one was just
    // closed.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.c_str(), job_, 0);
    job_ = 0;
}

}  // namespace cups_queues
