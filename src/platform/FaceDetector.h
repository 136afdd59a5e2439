#pragma once

#include <QList>
#include <QString>

// Faces in a picture, with closed eyes: OpenCV cascades stand in for the
// desktop's face detector. A quick LBP cascade looks over a grey copy 320
// pixels long at a coarse scale step for places that may hold a face; only
// there the frontal-face cascade decides, on a copy at most 1,024 pixels
// long, and an eye cascade looks for open eyes in the upper half of each
// face found. A face with fewer than two open eyes counts as blinking. Faces
// smaller than a tenth of the picture's short side are not looked for;
// bounds come back in the picture's own pixels. Most photos hold no face, so
// the pass costs about what decoding the picture costs.
//
// Threads: any; each thread has its own cascades, so detections run in parallel.
class FaceDetector
{
public:
    struct Face
    {
        // Bounds in pixels, origin at the bottom left of the picture.
        double x = 0.0;
        double y = 0.0;
        double width = 0.0;
        double height = 0.0;
        bool leftEyeClosed = false;
        bool rightEyeClosed = false;
    };
    struct Result
    {
        QList<Face> faces;
        // The picture's size in points: pixels x 72 / the recorded
        // resolution (72 when none is recorded).
        double width = 0.0;
        double height = 0.0;
    };

    virtual ~FaceDetector() = default;
    // The detector in use (tests install a fake).
    static FaceDetector &instance();
    // Not owned; nullptr puts the real detector back.
    static void setInstance(FaceDetector *detector);

    // Nothing (no faces, size 0) for a file that cannot be decoded or when
    // the cascades cannot be loaded (logged once).
    virtual Result detect(const QString &path);
};
