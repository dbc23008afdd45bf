// The set-up wizard a newly set-up recorder opens with.
export { Onboarding } from './Onboarding';
