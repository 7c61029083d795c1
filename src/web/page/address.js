// The program's addresses as this page reaches them: every request carries the page's
// secret, which the program handed it in its own address.
const SECRET = new URLSearchParams(location.search).get('s') || '';

export const q = (path) => path + (path.includes('?') ? '&' : '?') + 's=' + encodeURIComponent(SECRET);
// A file of the program's folders, of its media or one it opened.
export const fileUrl = (path) => q('/file?path=' + encodeURIComponent(path));
