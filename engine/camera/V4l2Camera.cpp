// V4L2 capture: memory-mapped buffers on a non-blocking descriptor. Each call
// for the latest frame takes every filled buffer off the queue, keeps only the
// newest and gives the others straight back, so a slow game never sees an old
// picture and never waits for the camera.
#include "engine/camera/V4l2Camera.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace eng {

namespace v4l2 {

namespace {
// The colour sums overshoot a byte at the extremes: luma 255 with neutral chroma gives (239 * 298
// + 128) >> 8 = 278, which must become 255 rather than wrap to 22.
uint8_t clampByte(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}
}  // namespace

// Source rows start strideBytes apart and may carry padding, while the output is packed at width *
// 4 bytes per row. The caller must supply enough bytes for the whole picture, since nothing here
// knows the input's length.
void yuyvToRgba(const uint8_t* yuyv, int width, int height, int strideBytes, std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = yuyv + static_cast<size_t>(y) * static_cast<size_t>(strideBytes);
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; x += 2) {
            // Both pixels of a pair share one U and one V, stored around 128, so subtracting it
            // makes grey zero.
            const int u = row[2 * x + 1] - 128;
            // With an odd width the last pixel has no partner, and its V byte would lie past the
            // row's 2 * width bytes. Zero stands in for it as neutral.
            const int v = x + 1 < width ? row[2 * x + 3] - 128 : 0;
            for (int k = 0; k < 2 && x + k < width; ++k) {
                // BT.601, limited range, in 8.8 fixed point.
                const int c = (row[2 * (x + k)] - 16) * 298;
                // Adding 128 before the shift rounds to nearest. Luma 235 with neutral chroma
                // gives (219 * 298 + 128) >> 8 = 255, and luma 16 gives 0.
                out[4 * (x + k) + 0] = clampByte((c + 409 * v + 128) >> 8);
                out[4 * (x + k) + 1] = clampByte((c - 100 * u - 208 * v + 128) >> 8);
                out[4 * (x + k) + 2] = clampByte((c + 516 * u + 128) >> 8);
                out[4 * (x + k) + 3] = 255;
            }
        }
    }
}

}  // namespace v4l2

namespace {

// A signal can interrupt an ioctl before it has done its work, so EINTR is retried. Other failures
// return -1 with errno intact.
int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do r = ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

struct Found {
    std::string name;
    std::string path;
};

// Capture devices in the order of their node numbers (/dev/video0 first).
std::vector<Found> listDevices() {
    // The number comes first in the pair so that sorting is numeric: video2 goes before video10,
    // which sorting by path would reverse.
    std::vector<std::pair<int, std::string>> nodes;
    if (DIR* d = opendir("/dev")) {
        while (dirent* e = readdir(d)) {
            if (std::strncmp(e->d_name, "video", 5) != 0) continue;
            const char* digits = e->d_name + 5;
            // Only names made of "video" and digits pass; a bare "video" or "video0x" is skipped.
            if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits)) continue;
            nodes.emplace_back(std::atoi(digits), std::string("/dev/") + e->d_name);
        }
        closedir(d);
    }
    std::sort(nodes.begin(), nodes.end());
    std::vector<Found> out;
    for (auto& [num, path] : nodes) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability cap{};
        if (xioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
            // One piece of hardware can have several nodes. The capabilities field covers the
            // whole device, device_caps just the opened node, so the latter is used when the
            // driver fills it in.
            const uint32_t caps =
                (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
            // Metadata nodes of the same camera have no video capture: skip them.
            if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING)) {
                std::string name(reinterpret_cast<const char*>(cap.card),
                                 strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
                if (name.empty()) name = path;
                // Two identical cameras get their node added so names stay unique.
                for (auto& f : out)
                    if (f.name == name) {
                        // A second "Cam" at /dev/video2 becomes "Cam (/dev/video2)". open() finds
                        // devices by this string, so it has to pick out one entry.
                        name += " (" + path + ")";
                        break;
                    }
                out.push_back({name, path});
            }
        }
        ::close(fd);
    }
    return out;
}

// Owns the descriptor and its mapped buffers. open() sets the format, maps and queues the buffers
// and starts the stream; latestFrame() then cycles them between driver and program until close()
// or destruction releases everything.
class V4l2Camera : public CameraSource {
  public:
    ~V4l2Camera() override { close(); }

    std::vector<CameraDevice> devices() override {
        found_ = listDevices();
        std::vector<CameraDevice> out;
        for (auto& f : found_) out.push_back({f.name, false});
        return out;
    }

    bool open(const std::string& name) override {
        // Asked again for the camera already streaming (the next screen's
        // reflection, or a tube display beside the filter's): keep it going
        // rather than blank the picture while the device restarts.
        if (fd_ >= 0 && name == openName_) return true;
        close();
        // The list from the last devices() call is reused, so names match what the caller was
        // shown; a scan happens here only if that list is empty.
        if (found_.empty()) found_ = listDevices();
        auto it = std::find_if(found_.begin(), found_.end(), [&](const Found& f) { return f.name == name; });
        if (it == found_.end()) return false;
        // O_NONBLOCK is what lets the dequeue loop in latestFrame() end with EAGAIN instead of
        // waiting for the camera.
        fd_ = ::open(it->path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return false;
        // Either step may fail halfway with some buffers already mapped; close() copes with that
        // partial state.
        if (!configure() || !startStreaming()) {
            close();
            return false;
        }
        openName_ = name;
        return true;
    }

    void close() override {
        if (fd_ < 0) return;
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The order matters: stop the stream, unmap the buffers, then ask for zero buffers so the
        // driver frees its memory, and last close the descriptor.
        xioctl(fd_, VIDIOC_STREAMOFF, &type);
        for (auto& b : buffers_)
            if (b.start != MAP_FAILED) munmap(b.start, b.length);
        buffers_.clear();
        v4l2_requestbuffers req{};
        req.count = 0;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        xioctl(fd_, VIDIOC_REQBUFS, &req);
        ::close(fd_);
        fd_ = -1;
        openName_.clear();
    }

    bool latestFrame(std::vector<uint8_t>& rgba, int& width, int& height) override {
        if (fd_ < 0) return false;
        // Take every filled buffer; keep the newest.
        int newest = -1;
        uint32_t newestBytes = 0;
        for (;;) {
            v4l2_buffer buf{};
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            if (xioctl(fd_, VIDIOC_DQBUF, &buf) != 0) break;  // EAGAIN: nothing more filled yet
            // If buffers 2, 3 and 0 are filled, 2 and 3 go back as their successors arrive and 0
            // is kept.
            if (newest >= 0) requeue(static_cast<uint32_t>(newest));
            newest = static_cast<int>(buf.index);
            newestBytes = buf.bytesused;
        }
        if (newest < 0) return false;
        const auto& b = buffers_[static_cast<size_t>(newest)];
        bool ok = false;
        if (pixelFormat_ == V4L2_PIX_FMT_YUYV) {
            // A YUYV frame shorter than stride times height is incomplete and is dropped: 640 by
            // 480 at stride 1280 needs 614400 bytes. A count of zero is let through.
            if (newestBytes == 0 || newestBytes >= static_cast<uint32_t>(stride_ * height_)) {
                v4l2::yuyvToRgba(static_cast<const uint8_t*>(b.start), width_, height_, stride_, rgba);
                width = width_;
                height = height_;
                ok = true;
            }
        } else {
            // The picture size comes from the JPEG itself here, not from the negotiated format.
            ok = v4l2::mjpegToRgba(static_cast<const uint8_t*>(b.start),
                                   std::min<size_t>(newestBytes, b.length), rgba, width, height);
        }
        // Only after conversion, because once queued the driver may overwrite the memory being
        // read. A frame that failed to convert is returned too, or the queue would run dry.
        requeue(static_cast<uint32_t>(newest));
        return ok;
    }

  private:
    struct Buffer {
        void* start = MAP_FAILED;
        size_t length = 0;
    };

    bool configure() {
        // A small picture is plenty for a reflection on the glass.
        for (uint32_t fourcc : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG}) {
            v4l2_format fmt{};
            fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            fmt.fmt.pix.width = 640;
            fmt.fmt.pix.height = 480;
            fmt.fmt.pix.pixelformat = fourcc;
            fmt.fmt.pix.field = V4L2_FIELD_ANY;
            if (xioctl(fd_, VIDIOC_S_FMT, &fmt) != 0) continue;
            if (fmt.fmt.pix.pixelformat != fourcc) continue;  // the driver chose another format
            pixelFormat_ = fourcc;
            // The driver may adjust the requested 640 by 480, so the size it reports back is the
            // one kept.
            width_ = static_cast<int>(fmt.fmt.pix.width);
            height_ = static_cast<int>(fmt.fmt.pix.height);
            // A row needs at least two bytes per pixel, so a reported stride of 0 at width 640
            // becomes 1280.
            stride_ = std::max(static_cast<int>(fmt.fmt.pix.bytesperline), width_ * 2);
            return width_ > 0 && height_ > 0;
        }
        return false;
    }

    bool startStreaming() {
        v4l2_requestbuffers req{};
        req.count = 4;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        // The driver may grant a different count than four. Two is the minimum, so that one can be
        // filled while the other is read.
        if (xioctl(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count < 2) return false;
        for (uint32_t i = 0; i < req.count; ++i) {
            v4l2_buffer buf{};
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            buf.index = i;
            if (xioctl(fd_, VIDIOC_QUERYBUF, &buf) != 0) return false;
            Buffer b;
            b.length = buf.length;
            b.start = mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
            if (b.start == MAP_FAILED) return false;
            buffers_.push_back(b);
        }
        // Buffers start out owned by the program; the driver can fill only those queued to it.
        for (uint32_t i = 0; i < buffers_.size(); ++i)
            if (!requeue(i)) return false;
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        return xioctl(fd_, VIDIOC_STREAMON, &type) == 0;
    }

    bool requeue(uint32_t index) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = index;
        return xioctl(fd_, VIDIOC_QBUF, &buf) == 0;
    }

    // -1 means closed, and the format fields below have meaning only while a device is open.
    int fd_ = -1;
    std::string openName_;  // the device streaming on fd_
    std::vector<Found> found_;
    std::vector<Buffer> buffers_;
    uint32_t pixelFormat_ = 0;
    int width_ = 0, height_ = 0, stride_ = 0;
};

}  // namespace

// No device is touched until devices() or open() is called.
std::unique_ptr<CameraSource> createV4l2Camera() {
    return std::make_unique<V4l2Camera>();
}

}  // namespace eng
